// Heap allocations per frame of the first level in steady state: the bot plays as in a
// headless run, and after a warm-up (the level loaded, its first spots bought) every operator
// new of each frame is counted, for the counted game seconds or until the level is won,
// whichever comes first. Prints the frames counted, the share of them that allocated nothing,
// and the median, mean, p90, p99 and largest count per frame. Blocks the engine hands out
// again from its own lists (objects, the lists inside them, sequence frames) never reach
// operator new and so are not counted; a list that has to grow takes its block from the heap,
// and that is counted (a list that runs dry takes a batch of blocks at once). The last lines
// say how many blocks each list took from the heap and handed out again during the counted
// frames, and of which block sizes the heap's blocks were.
//
//   frame_alloc_bench [warm-up game seconds] [counted game seconds] [frames to trace | sites]
// With frames to trace, the call stack of every allocation in the first that many counted
// frames is printed, each frame headed by its number. With "sites", the allocations of all
// counted frames are tallied by call stack and the stacks are printed, most frequent first, as
// "count frames offset..." lines (offsets into the program, for addr2line -f -C -i -e).
#include <execinfo.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "bot/Autoplay.h"
#include "core/GameManager.h"
#include "persistence/Profile.h"
#include "platform/core/BlockLists.h"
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
    void* frames[40];
    const int n = backtrace(frames, 40);
    std::fputs("-- allocation\n", stderr);
    backtrace_symbols_fd(frames + 2, n - 2, 2);
    tracing = true;
}

// Stacks kept in a fixed table so that tallying never allocates itself.
constexpr int kDepth = 16;
constexpr int kSites = 4096;
struct Site {
    void* pc[kDepth];
    int depth;
    long long count;
    long long frames;
    long long lastFrame;
};
Site sites[kSites];
int siteCount = 0;
bool tallying = false;
long long tallyFrame = 0;

void Tally() {
    if (!tallying) return;
    tallying = false;
    void* pc[kDepth + 2];
    const int n = backtrace(pc, kDepth + 2) - 2;
    Site* found = nullptr;
    for (int i = 0; i < siteCount && !found; ++i)
        if (sites[i].depth == n && std::equal(pc + 2, pc + 2 + n, sites[i].pc)) found = &sites[i];
    if (!found && siteCount < kSites) {
        found = &sites[siteCount++];
        found->depth = n;
        std::copy(pc + 2, pc + 2 + n, found->pc);
    }
    if (found) {
        ++found->count;
        if (found->lastFrame != tallyFrame) ++found->frames;
        found->lastFrame = tallyFrame;
    }
    tallying = true;
}

void PrintSites() {
    uintptr_t base = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            *static_cast<uintptr_t*>(out) = info->dlpi_addr;
            return 1;
        },
        &base);
    std::sort(sites, sites + siteCount, [](const Site& a, const Site& b) { return a.count > b.count; });
    for (int i = 0; i < siteCount; ++i) {
        std::fprintf(stderr, "%lld %lld", sites[i].count, sites[i].frames);
        // A return address points past its call; one byte back lands on the call's line.
        for (int d = 0; d < sites[i].depth; ++d)
            std::fprintf(stderr, " 0x%zx", static_cast<size_t>(reinterpret_cast<uintptr_t>(sites[i].pc[d]) - base - 1));
        std::fputc('\n', stderr);
    }
}
}  // namespace

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    Tally();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Tally();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    Tally();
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
    const double warmUp = argc > 1 ? std::atof(argv[1]) : 120.0;
    const double counted = argc > 2 ? std::atof(argv[2]) : 3600.0;
    const bool bySite = argc > 3 && std::string(argv[3]) == "sites";
    int traceFrames = argc > 3 && !bySite ? std::atoi(argv[3]) : 0;
    engine::Debug::SetEcho(false);
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
    engine::Random::InitState(1);
    std::string error;
    std::vector<long long> perFrame;
    double countedUntil = 0.0;
    engine::BlockLists* lists[] = {&engine::memory::objects, &engine::memory::parts, &engine::memory::frames};
    uint64_t heapAtStart[3] = {}, reusedAtStart[3] = {}, heapAtEnd[3] = {}, reusedAtEnd[3] = {};
    std::vector<uint32_t> classHeapAtStart[3], classHeapAtEnd[3];
    auto classesFromHeap = [&](std::vector<uint32_t>* into) {
        for (int i = 0; i < 3; ++i) {
            into[i].resize(lists[i]->classes());
            for (size_t c = 0; c < into[i].size(); ++c) into[i][c] = lists[i]->fromHeap(c);
        }
    };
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
        auto onFirstLevel = [] {
            const game::GameManager* gm = game::GameManager::singleton.get();
            return game::Profile::instance().level == 1 && gm && !gm->IsVictory();
        };
        if (!onFirstLevel()) {
            std::fprintf(stderr, "frame_alloc_bench: the first level is over after %.0f game s; warm up for less\n", warmUp);
            return 1;
        }
        for (int i = 0; i < 3; ++i) heapAtStart[i] = lists[i]->fromHeap(), reusedAtStart[i] = lists[i]->reused();
        classesFromHeap(classHeapAtStart);
        while (engine::Time::unscaledTimeAsDouble < end && onFirstLevel()) {
            const long long before = allocations.load(std::memory_order_relaxed);
            tracing = traceFrames-- > 0;
            tallying = bySite;
            tallyFrame = static_cast<long long>(engine::Time::frameCount);
            if (tracing) std::fprintf(stderr, "-- frame %lld\n", static_cast<long long>(engine::Time::frameCount));
            world.Step(dt);
            tracing = false;
            tallying = false;
            perFrame.push_back(allocations.load(std::memory_order_relaxed) - before);
        }
        countedUntil = engine::Time::unscaledTimeAsDouble;
        for (int i = 0; i < 3; ++i) heapAtEnd[i] = lists[i]->fromHeap(), reusedAtEnd[i] = lists[i]->reused();
        classesFromHeap(classHeapAtEnd);
        world.Shutdown();
    }
    engine::PlayerPrefs::SetBackend(nullptr);
    if (perFrame.empty()) return 1;
    if (bySite) PrintSites();
    long long total = 0, allocating = 0;
    for (long long n : perFrame) {
        total += n;
        allocating += n > 0 ? 1 : 0;
    }
    std::vector<long long> sorted = perFrame;
    std::sort(sorted.begin(), sorted.end());
    const double frames = static_cast<double>(perFrame.size());
    auto at = [&](double q) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(q * frames))]; };
    std::printf("level 1, bot playing, game s %.0f to %.0f: %zu frames counted, %.2f %% of them without allocations (%lld allocated)\n",
                warmUp, countedUntil, perFrame.size(), 100.0 * static_cast<double>(perFrame.size() - static_cast<size_t>(allocating)) / frames,
                allocating);
    std::printf("allocations per frame: median %lld, mean %.2f, p90 %lld, p99 %lld, max %lld\n", at(0.5), static_cast<double>(total) / frames,
                at(0.9), at(0.99), sorted.back());
    for (int i = 0; i < 3; ++i) {
        std::printf("engine list %s: %llu blocks from the heap, %llu handed out again\n", lists[i]->name(),
                    static_cast<unsigned long long>(heapAtEnd[i] - heapAtStart[i]), static_cast<unsigned long long>(reusedAtEnd[i] - reusedAtStart[i]));
        for (size_t c = 0; c < classHeapAtEnd[i].size(); ++c)
            if (const uint32_t n = classHeapAtEnd[i][c] - classHeapAtStart[i][c])
                std::printf("  %zu-byte blocks: %u from the heap\n", lists[i]->blockSize(c), n);
    }
    return 0;
}
