// Heap allocations per frame of the first level in steady state: the bot plays as in a
// headless run, and after a warm-up every operator new of each frame is counted. Prints the
// frames counted, those that allocated, and the mean and largest count per frame.
//
//   frame_alloc_bench [warm-up game seconds] [counted game seconds] [frames to trace]
// With frames to trace, the call stack of every allocation in that many frames is printed.
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bot/Autoplay.h"
#include "core/GameManager.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"

namespace {
std::atomic<long long> allocations{0};
bool tracing = false;

void Trace() {
    if (!tracing) return;
    tracing = false;  // backtrace itself may allocate
    void* frames[12];
    const int n = backtrace(frames, 12);
    std::fputs("-- allocation\n", stderr);
    backtrace_symbols_fd(frames + 2, n - 2, 2);
    tracing = true;
}
}  // namespace

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
    const double warmUp = argc > 1 ? std::atof(argv[1]) : 600.0;
    const double counted = argc > 2 ? std::atof(argv[2]) : 300.0;
    int traceFrames = argc > 3 ? std::atoi(argv[3]) : 0;
    engine::Debug::SetEcho(false);
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
    engine::Random::InitState(1);
    std::string error;
    std::vector<long long> perFrame;
    {
        engine::World world;
        engine::InputSystem input;
        game::Autoplay bot;
        engine::SdkConfig sdk;
        if (!engine::Sdk::Configure(sdk, error) || !engine::SceneManager::SetContentRoot(FORECOURT_ASSETS_DIR, error) ||
            !engine::SceneManager::LoadSceneImmediate("Main")) {
            std::fprintf(stderr, "frame_alloc_bench: cannot start the game: %s\n", error.c_str());
            return 1;
        }
        const float dt = 1.0f / 60.0f;
        while (engine::Time::unscaledTimeAsDouble < warmUp) world.Step(dt);
        const double end = engine::Time::unscaledTimeAsDouble + counted;
        while (engine::Time::unscaledTimeAsDouble < end) {
            const long long before = allocations.load(std::memory_order_relaxed);
            tracing = traceFrames-- > 0;
            world.Step(dt);
            tracing = false;
            perFrame.push_back(allocations.load(std::memory_order_relaxed) - before);
        }
        world.Shutdown();
    }
    engine::PlayerPrefs::SetBackend(nullptr);
    long long total = 0, most = 0, allocating = 0;
    for (long long n : perFrame) {
        total += n;
        most = std::max(most, n);
        allocating += n > 0 ? 1 : 0;
    }
    std::vector<long long> sorted = perFrame;
    std::sort(sorted.begin(), sorted.end());
    const double mean = perFrame.empty() ? 0.0 : static_cast<double>(total) / static_cast<double>(perFrame.size());
    std::printf("level 1, bot playing, after %.0f game s: %zu frames counted, %lld allocated (%.1f %%)\n", warmUp, perFrame.size(),
                allocating, perFrame.empty() ? 0.0 : 100.0 * static_cast<double>(allocating) / static_cast<double>(perFrame.size()));
    std::printf("allocations per frame: median %lld, mean %.2f, p99 %lld, max %lld\n", sorted.empty() ? 0 : sorted[sorted.size() / 2],
                mean, sorted.empty() ? 0 : sorted[sorted.size() * 99 / 100], most);
    return 0;
}
