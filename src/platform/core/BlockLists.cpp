#include "platform/core/BlockLists.h"

#include <algorithm>
#include <cstring>
#include <new>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block on a list is poisoned past its link, so a use after destroy is still caught.
#define FORECOURT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define FORECOURT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define FORECOURT_POISON(p, n) ((void)(p), (void)(n))
#define FORECOURT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {

namespace memory {
thread_local constinit BlockLists objects{"objects", 16, 4096};
thread_local constinit BlockLists parts{"parts", 16, 4096};
thread_local constinit BlockLists frames{"frames", 64, 4096};

void GiveBackAll() {
    objects.GiveBackAll();
    parts.GiveBackAll();
#if defined(__GLIBC__)
    // A level's end frees most of the heap. Its free pages would stay resident while the next
    // level's objects settle elsewhere, so every later peak would carry them.
    malloc_trim(0);
#endif
}

void Stock() {
    // A level played on adds vehicles, customers, barrels and UI rows to what it was loaded
    // with: an eighth more of each class covers that with room. Most of it is in use at the
    // level's peak anyway, and the next unload hands it back.
    objects.Stock(8, 8, 256 * 1024);
    parts.Stock(8, 8, 256 * 1024);
    // Some lists inside objects grow with what they hold (subscribers, obstacles) more than
    // with the objects: at least 32 spare in each class in use, in at most 8 KB.
    parts.Stock(UINT32_MAX, 32, 8 * 1024);
    // Coroutine frames are few and none may be out at load: eight of each small size.
    frames.Stock(8, 8, 16 * 1024, 512);
}
}  // namespace memory

void BlockLists::GiveBackAll() noexcept {
    for (std::size_t c = 0; c < kMaxClasses; ++c) {
        while (Free* f = heads_[c]) {
            FORECOURT_UNPOISON(f, blockSize(c));
            heads_[c] = f->next;
            ::operator delete(f);
        }
        spare_[c] = 0;
    }
}

void BlockLists::Stock(uint32_t per, uint32_t least, std::size_t cap, std::size_t evenUnused) {
    if (!recycling) return;
    for (std::size_t c = 0; c < classes(); ++c) {
        if (out_[c] == 0 && blockSize(c) > evenUnused) continue;
        const std::size_t most = std::max<std::size_t>(1, cap / blockSize(c));
        const std::size_t want = std::min(most, std::max<std::size_t>(out_[c] / per, least));
        if (spare_[c] < want) Grow(c, static_cast<uint32_t>(want - spare_[c]));
    }
}

void BlockLists::StockBlocks(std::size_t size, std::size_t count) {
    if (Listed(size) && recycling && count > 0) Grow(ClassOf(size), static_cast<uint32_t>(count));
}

void BlockLists::Grow(std::size_t c, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) Push(c, ::operator new(blockSize(c)));
    fromHeap_ += n;
    heapOf_[c] += n;
}

void BlockLists::Push(std::size_t c, void* block) noexcept {
    const std::size_t rest = blockSize(c) - sizeof(Free);
#ifndef NDEBUG
    // What an object leaves behind must never show in the next one: scribbled over, a field
    // a constructor forgets reads as nonsense in tests instead of as the last object's value.
    std::memset(static_cast<char*>(block) + sizeof(Free), 0xA5, rest);
#endif
    heads_[c] = new (block) Free{heads_[c]};
    ++spare_[c];
    FORECOURT_POISON(static_cast<char*>(block) + sizeof(Free), rest);
}

void* BlockLists::Take(std::size_t size) {
    if (!Listed(size)) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    ++out_[c];
    if (Free* f = heads_[c]; f && recycling) {
        FORECOURT_UNPOISON(f, blockSize(c));
        heads_[c] = f->next;
        --spare_[c];
        ++reused_;
        return f;
    }
    // Dry: a new peak. The next few objects of this size come soon after (a vehicle is
    // dozens of them), so a batch goes on the list with this one, a sixteenth of what is
    // out, in at most 8 KB.
    if (recycling) Grow(c, static_cast<uint32_t>(std::clamp<std::size_t>(out_[c] / 16, 1, std::max<std::size_t>(1, 8192 / blockSize(c))) - 1));
    ++fromHeap_;
    ++heapOf_[c];
    return ::operator new(blockSize(c));
}

void BlockLists::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!Listed(size)) {
        ::operator delete(block);
        return;
    }
    --out_[ClassOf(size)];
    if (!recycling) {
        ::operator delete(block);
        return;
    }
    Push(ClassOf(size), block);
}

}  // namespace engine
