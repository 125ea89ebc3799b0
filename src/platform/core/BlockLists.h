#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Memory blocks sorted by size class, each class a list of blocks given back earlier. A
// game that makes and destroys the same kinds of objects all the time stops going to the
// system heap once the lists hold as many blocks as were ever out at once. Blocks larger
// than `Largest` are rare and go straight to the heap. Nothing is given back to the heap:
// the lists only ever hold the peak, and the process end takes them.
//
// A class that runs dry takes a batch of blocks at once, and Stock fills the classes ahead
// when a level is loaded, so the objects a level makes as it is played (vehicles, barrels,
// customers) find their memory on the lists instead of in the heap mid-frame.
//
// Plain data with no destructor, so the lists stay usable while statics are torn down. Each
// thread has its own lists; the objects themselves are the game thread's.
class BlockLists {
public:
    // `grain` must be a power of two of at least 16 (the heap's own alignment).
    constexpr BlockLists(const char* name, std::size_t grain, std::size_t largest) : name_(name), grain_(grain), largest_(largest) {}
    BlockLists(const BlockLists&) = delete;
    BlockLists& operator=(const BlockLists&) = delete;

    void* Take(std::size_t size);
    void Give(void* block, std::size_t size) noexcept;
    // Puts `count` fresh blocks for `size` on their list, for memory that play will want
    // now and then but nothing holds in between.
    void StockBlocks(std::size_t size, std::size_t count);
    // Every block on the lists back to the heap.
    void GiveBackAll() noexcept;
    // Tops each class up to one spare block for every `per` blocks out, and at least `least`
    // spare in a class with any out (or of at most `evenUnused` bytes), but no more spare
    // memory per class than `cap` bytes.
    void Stock(uint32_t per, uint32_t least, std::size_t cap, std::size_t evenUnused = 0);

    // Test-only switch: off, every block comes fresh from the heap and goes back to it, so a
    // run on reused memory can be compared with one without.
    static inline bool recycling = true;

    const char* name() const { return name_; }
    // Blocks ever taken from the heap, and blocks handed out again from the lists.
    uint64_t fromHeap() const { return fromHeap_; }
    uint64_t reused() const { return reused_; }
    // Per size class (of `classes()`, each `blockSize(c)` bytes): blocks out now, blocks on
    // the list, and blocks ever taken from the heap.
    std::size_t classes() const { return ClassOf(largest_) + 1; }
    std::size_t blockSize(std::size_t c) const { return (c + 1) * grain_ - kHeapWord; }
    uint32_t out(std::size_t c) const { return out_[c]; }
    uint32_t spare(std::size_t c) const { return spare_[c]; }
    uint32_t fromHeap(std::size_t c) const { return heapOf_[c]; }

private:
    static constexpr std::size_t kMaxClasses = 258;
    struct Free { Free* next; };
    bool Listed(std::size_t size) const { return size != 0 && size <= largest_; }
    // Blocks of class `c` fresh from the heap onto its list.
    void Grow(std::size_t c, uint32_t n);
    void Push(std::size_t c, void* block) noexcept;
    // The heap keeps a word in front of each block and hands out whole grains, so a class
    // of n grains holds n grains less that word: a block then takes exactly n grains.
    static constexpr std::size_t kHeapWord = sizeof(std::size_t);
    std::size_t ClassOf(std::size_t size) const { return (size + kHeapWord + grain_ - 1) / grain_ - 1; }

    const char* name_;
    std::size_t grain_;
    std::size_t largest_;
    Free* heads_[kMaxClasses] = {};
    uint64_t fromHeap_ = 0;
    uint64_t reused_ = 0;
    uint32_t out_[kMaxClasses] = {};
    uint32_t spare_[kMaxClasses] = {};
    uint32_t heapOf_[kMaxClasses] = {};
};

// The engine's named lists.
namespace memory {
// GameObjects, Transforms and every component.
extern thread_local constinit BlockLists objects;
// The lists inside them (a GameObject's components, a Transform's children).
extern thread_local constinit BlockLists parts;
// Timed sequence frames.
extern thread_local constinit BlockLists frames;
// The objects' and parts' blocks back to the heap, when a level is unloaded: its objects
// leave blocks of sizes the next level may never ask for, which the heap can put to use.
void GiveBackAll();
// Spare blocks in every class for what a level just loaded will make as it is played.
void Stock();
}  // namespace memory

// An allocator for containers that live inside engine objects: their memory comes from
// memory::parts, so a destroyed object's lists serve the next object made.
template <class T>
struct PartAllocator {
    using value_type = T;
    PartAllocator() = default;
    template <class U>
    PartAllocator(const PartAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= 16, "the lists hand out blocks aligned as the heap does");
        return static_cast<T*>(memory::parts.Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { memory::parts.Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PartAllocator<U>&) const noexcept { return true; }
};

template <class T>
using PartVector = std::vector<T, PartAllocator<T>>;

}  // namespace engine
