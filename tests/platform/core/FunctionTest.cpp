#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/BlockLists.h"
#include "platform/core/Function.h"

using namespace engine;

namespace {

// Counts the live copies of a capture, so a leak or a double destroy shows.
struct Tracked {
    static inline int alive = 0;
    std::string text;
    explicit Tracked(std::string t) : text(std::move(t)) { ++alive; }
    Tracked(const Tracked& o) : text(o.text) { ++alive; }
    ~Tracked() { --alive; }
};

// Captures live in reused blocks: a copy must own its own state, a call must see the state
// of the callable it was made from and never that of one whose block it took over, and every
// capture must be destroyed exactly once.
TEST(FunctionTest, ReusedBlocksCarryNothingOverAndEveryCaptureDiesOnce) {
    const uint64_t reusedBefore = memory::parts.reused();
    for (int round = 0; round < 50; ++round) {
        std::string seen;
        Function<void(int)> f = [t = Tracked("a" + std::to_string(round)), &seen](int n) { seen += t.text + std::to_string(n); };
        Function<void(int)> copy = f;
        Function<void(int)> moved = std::move(copy);
        EXPECT_FALSE(copy);
        f(1);
        moved(2);
        EXPECT_EQ(seen, "a" + std::to_string(round) + "1a" + std::to_string(round) + "2");
        f = [t = Tracked("b"), &seen](int) { seen = t.text; };  // the old capture goes
        f(0);
        EXPECT_EQ(seen, "b");
        EXPECT_EQ(Tracked::alive, 2);
        moved = nullptr;
        EXPECT_EQ(Tracked::alive, 1);
    }
    EXPECT_EQ(Tracked::alive, 0);
    if (BlockLists::recycling) EXPECT_GT(memory::parts.reused(), reusedBefore + 50);
}

TEST(FunctionTest, EmptySourcesMakeAnEmptyFunction) {
    EXPECT_FALSE(Function<void()>(std::function<void()>{}));
    EXPECT_FALSE(Function<void()>(static_cast<void (*)()>(nullptr)));
    EXPECT_FALSE(Function<void()>(nullptr));
    EXPECT_TRUE(Function<void()>(std::function<void()>([] {})));
    EXPECT_EQ(Function<int(int)>([](int n) { return n * 3; })(4), 12);
}

}  // namespace
