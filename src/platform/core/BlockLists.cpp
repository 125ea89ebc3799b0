#include "platform/core/BlockLists.h"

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
}  // namespace memory

void BlockLists::GiveBackAll() noexcept {
    for (std::size_t c = 0; c < kMaxClasses; ++c)
        while (Free* f = heads_[c]) {
            FORECOURT_UNPOISON(f, (c + 1) * grain_ - kHeapWord);
            heads_[c] = f->next;
            ::operator delete(f);
        }
}

void* BlockLists::Take(std::size_t size) {
    if (!Listed(size)) return ::operator new(size);
    Free*& head = heads_[ClassOf(size)];
    if (Free* f = head; f && recycling) {
        FORECOURT_UNPOISON(f, BlockSize(size));
        head = f->next;
        ++reused_;
        return f;
    }
    ++fromHeap_;
    return ::operator new(BlockSize(size));
}

void BlockLists::Stock(std::size_t size, std::size_t count) {
    if (!Listed(size) || !recycling) return;
    for (std::size_t i = 0; i < count; ++i) {
        ++fromHeap_;
        Give(::operator new(BlockSize(size)), size);
    }
}

void BlockLists::Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (!Listed(size) || !recycling) {
        ::operator delete(block);
        return;
    }
    const std::size_t rest = BlockSize(size) - sizeof(Free);
#ifndef NDEBUG
    // What an object leaves behind must never show in the next one: scribbled over, a field
    // a constructor forgets reads as nonsense in tests instead of as the last object's value.
    std::memset(static_cast<char*>(block) + sizeof(Free), 0xA5, rest);
#endif
    Free*& head = heads_[ClassOf(size)];
    head = new (block) Free{head};
    FORECOURT_POISON(static_cast<char*>(block) + sizeof(Free), rest);
}

}  // namespace engine
