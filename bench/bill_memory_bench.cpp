// Heap taken by one bill: the first level is loaded, its pool of bills emptied, and then
// `count` more bills are taken (each one made, as a dry pool does in a busy round), thrown
// and stepped for a few frames so that physics and effects hold what live bills hold. The
// heap in use (malloc's own count) before and after, divided by the bills made, is a bill's
// cost; the blocks the engine lists took from the heap meanwhile are printed too. With
// "trace", the size and call stack of every allocation made for the first new bill is
// printed (offsets into the program, for addr2line -f -C -i -e). Renderers are judged as in a
// headless run unless "drawn" is given, which judges them all as a window does.
//
//   bill_memory_bench [count] [trace|drawn]
#include <execinfo.h>
#include <link.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/ObjectPool.h"
#include "economy/Money.h"
#include "platform/core/BlockLists.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"

namespace {
bool tracing = false;
uintptr_t base = 0;

void Trace(std::size_t n) {
    if (!tracing) return;
    tracing = false;
    void* pc[12];
    const int depth = backtrace(pc, 12);
    std::fprintf(stderr, "%zu", n);
    for (int d = 2; d < depth; ++d)
        std::fprintf(stderr, " 0x%zx", static_cast<size_t>(reinterpret_cast<uintptr_t>(pc[d]) - base - 1));
    std::fputc('\n', stderr);
    tracing = true;
}

size_t HeapInUse() { return mallinfo2().uordblks; }
}  // namespace

void* operator new(std::size_t n) {
    Trace(n);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
    const bool trace = argc > 2 && std::string(argv[2]) == "trace";
    engine::RenderSystem::judgeEveryRenderer = argc > 2 && std::string(argv[2]) == "drawn";
    engine::Transform::matrixOnDemand = !engine::RenderSystem::judgeEveryRenderer;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            *static_cast<uintptr_t*>(out) = info->dlpi_addr;
            return 1;
        },
        &base);
    engine::Debug::SetEcho(false);
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
    engine::Random::InitState(1);
    std::string error;
    engine::BlockLists* lists[] = {&engine::memory::objects, &engine::memory::parts};
    {
        engine::World world;
        engine::InputSystem input;
        engine::SdkConfig sdk;
        if (!engine::Sdk::Configure(sdk, error) || !engine::SceneManager::SetContentRoot(FORECOURT_ASSETS_DIR, error) ||
            !engine::SceneManager::LoadSceneImmediate("Main")) {
            std::fprintf(stderr, "bill_memory_bench: cannot start the game: %s\n", error.c_str());
            return 1;
        }
        const float dt = 1.0f / 60.0f;
        while (!game::ObjectPool::singleton && engine::Time::unscaledTimeAsDouble < 30.0) world.Step(dt);
        game::ObjectPool* pool = game::ObjectPool::singleton.get();
        if (!pool) {
            std::fprintf(stderr, "bill_memory_bench: the level has no pool of bills\n");
            return 1;
        }
        for (int i = 0; i < 30; ++i) world.Step(dt);
        // Far from the player, so that no bill is collected while measured.
        const engine::Vector3 from{400.0f, 1.0f, 400.0f};
        std::vector<engine::GameObject*> out;
        auto throwOne = [&](engine::GameObject* bill) {
            bill->transform().SetPosition(from + engine::Vector3{0.0f, 0.0f, 0.01f * static_cast<float>(out.size())});
            if (auto* m = bill->GetComponent<game::Money>()) m->FireAtPoint(from + engine::Vector3{3.0f, 0.0f, 0.0f});
            out.push_back(bill);
        };
        while (!pool->money.empty()) throwOne(pool->GetMoney());
        for (int i = 0; i < 3; ++i) world.Step(dt);
        const size_t pooled = out.size();

        malloc_trim(0);
        const size_t before = HeapInUse();
        uint64_t fromHeap[2];
        for (int i = 0; i < 2; ++i) fromHeap[i] = lists[i]->fromHeap();
        tracing = trace;
        throwOne(pool->GetMoney());
        tracing = false;
        for (int i = 1; i < count; ++i) throwOne(pool->GetMoney());
        for (int i = 0; i < 3; ++i) world.Step(dt);
        const size_t after = HeapInUse();
        std::printf("%d bills made past the pool of %zu: %zu bytes of heap (%.0f bytes per bill)\n", count, pooled, after - before,
                    static_cast<double>(after - before) / count);
        for (int i = 0; i < 2; ++i)
            std::printf("engine list %s: %.2f blocks from the heap per bill\n", lists[i]->name(),
                        static_cast<double>(lists[i]->fromHeap() - fromHeap[i]) / count);
        world.Shutdown();
    }
    engine::PlayerPrefs::SetBackend(nullptr);
    return 0;
}
