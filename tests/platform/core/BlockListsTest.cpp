#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "platform/core/BlockLists.h"

using namespace engine;

namespace {

// 100-byte blocks fall in the 112-byte class of a list with a 16-byte grain.
constexpr std::size_t kSize = 100;
constexpr std::size_t kClass = 6;

// Every block handed out must be whole and the caller's alone: written over end to end (a
// block carved twice, or one still on a list, shows as an overlap or under the sanitizer).
void ExpectDistinctAndWritable(const std::vector<void*>& blocks, std::size_t size) {
    std::set<void*> seen(blocks.begin(), blocks.end());
    EXPECT_EQ(seen.size(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) std::memset(blocks[i], static_cast<int>(i & 0xFF), size);
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(static_cast<unsigned char*>(blocks[i])[size - 1], static_cast<unsigned char>(i & 0xFF)) << "block " << i;
}

TEST(BlockListsTest, StockedBlocksServeANewPeakWithoutTheHeapAndADryClassTakesABatch) {
    BlockLists lists{"test", 16, 1024};
    std::vector<void*> out;
    for (int i = 0; i < 64; ++i) out.push_back(lists.Take(kSize));
    ASSERT_EQ(lists.out(kClass), 64u);
    ASSERT_LT(lists.spare(kClass), 8u) << "what the batches on the way up left over";

    lists.Stock(8, 4, 64 * 1024);
    EXPECT_EQ(lists.spare(kClass), 8u) << "one spare for every eight out";
    EXPECT_EQ(lists.spare(0), 0u) << "a class with nothing out is left alone";
    const uint32_t heap = lists.fromHeap(kClass);
    for (int i = 0; i < 8; ++i) out.push_back(lists.Take(kSize));
    EXPECT_EQ(lists.fromHeap(kClass), heap) << "the new peak came from the stock";

    // Dry at 73 out: this block and three more (a sixteenth of what is out) from the heap.
    out.push_back(lists.Take(kSize));
    EXPECT_EQ(lists.fromHeap(kClass), heap + 4);
    EXPECT_EQ(lists.spare(kClass), 3u);
    ExpectDistinctAndWritable(out, kSize);

    for (void* b : out) lists.Give(b, kSize);
    EXPECT_EQ(lists.out(kClass), 0u);
    EXPECT_EQ(lists.spare(kClass), 76u);
    lists.GiveBackAll();
    EXPECT_EQ(lists.spare(kClass), 0u);
}

TEST(BlockListsTest, StockKeepsToItsCapAndItsLeastAndStaysOffWithoutRecycling) {
    struct Case {
        uint32_t per, least;
        std::size_t cap, evenUnused;
        uint32_t spareUsed, spareUnused;  // in the class with 64 out, and in an empty 64-byte one
    };
    const Case cases[] = {
        {1, 0, 1024, 0, 9, 0},        // 64 wanted, 1024 bytes hold nine blocks of 112
        {100, 5, 64 * 1024, 0, 5, 0}, // none by share, five by the least
        {100, 5, 64 * 1024, 64, 5, 5},// and the least for small classes with nothing out
    };
    for (const Case& c : cases) {
        BlockLists lists{"test", 16, 1024};
        std::vector<void*> out;
        for (int i = 0; i < 64; ++i) out.push_back(lists.Take(kSize));
        lists.Stock(c.per, c.least, c.cap, c.evenUnused);
        EXPECT_EQ(lists.spare(kClass), c.spareUsed) << c.per << " " << c.least << " " << c.cap;
        EXPECT_EQ(lists.spare(3), c.spareUnused) << c.per << " " << c.least << " " << c.evenUnused;
        std::vector<void*> more;
        for (uint32_t i = 0; i < c.spareUnused; ++i) more.push_back(lists.Take(64));
        ExpectDistinctAndWritable(more, 64);
        for (void* b : more) lists.Give(b, 64);
        for (void* b : out) lists.Give(b, kSize);
        lists.GiveBackAll();
    }

    BlockLists::recycling = false;
    BlockLists lists{"test", 16, 1024};
    void* b = lists.Take(kSize);
    lists.Stock(1, 8, 64 * 1024, 1024);
    EXPECT_EQ(lists.spare(kClass), 0u) << "without recycling nothing may wait on a list";
    lists.Give(b, kSize);
    EXPECT_EQ(lists.spare(kClass), 0u);
    BlockLists::recycling = true;
}

}  // namespace
