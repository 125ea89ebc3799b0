/*
 * Checks that the random generator is repeatable for a seed, keeps to its bounds and spreads over
 * its range. The generator's state is static and shared, so each test seeds it first, directly or
 * through Draws, and does not depend on which tests ran before.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

// Seeds anew on each call, so two calls with equal arguments must return equal lists.
std::vector<int> Draws(int seed, int count) {
    Random::InitState(seed);
    std::vector<int> out;
    for (int i = 0; i < count; ++i) out.push_back(Random::Range(0, 1000000));
    return out;
}

TEST(Random, SeedFixesTheSequence) {
    EXPECT_EQ(Draws(42, 64), Draws(42, 64));
    EXPECT_NE(Draws(42, 64), Draws(43, 64));
    // Pinned so a change to the generator, which would alter every replay
    // and seeded layout, can't slip in unnoticed.
    EXPECT_EQ(Draws(12345, 5), (std::vector<int>{82330, 733380, 824257, 569486, 97366}));
}

TEST(Random, IntRangeIsUpperExclusive) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        int v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));

    // An empty range gives its bound back. With the bounds reversed the first is still included
    // and the second still left out, so (3, 0) yields 1 to 3.
    EXPECT_EQ(Random::Range(5, 5), 5);
    std::set<int> reversed;
    for (int i = 0; i < 1000; ++i) reversed.insert(Random::Range(3, 0));
    EXPECT_EQ(reversed, (std::set<int>{1, 2, 3}));
    // The full int span must not overflow.
    for (int i = 0; i < 1000; ++i) ASSERT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);
}

TEST(Random, FloatsStayWithinInclusiveBounds) {
    Random::InitState(99);
    struct Bounds {
        float min, max;
    };
    // Covers reversed and equal bounds too. The width of the last pair, 6.8e38, is more than a
    // float can hold, so a plain max - min would become infinite.
    for (Bounds b : {Bounds{0.0f, 1.0f}, Bounds{-5.0f, 5.0f}, Bounds{10.0f, 2.0f}, Bounds{1.5f, 1.5f},
                     Bounds{-3.4e38f, 3.4e38f}}) {
        float lo = std::min(b.min, b.max), hi = std::max(b.min, b.max);
        for (int i = 0; i < 5000; ++i) {
            float v = Random::Range(b.min, b.max);
            ASSERT_GE(v, lo) << b.min << ".." << b.max;
            ASSERT_LE(v, hi) << b.min << ".." << b.max;
        }
    }
    // Each starts at the opposite end, so the draws have to pull both across the interval.
    float vmin = 1.0f, vmax = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        vmin = std::min(vmin, v);
        vmax = std::max(vmax, v);
    }
    // Spread over the whole interval, not bunched at one end.
    EXPECT_LT(vmin, 0.01f);
    EXPECT_GT(vmax, 0.99f);
}

TEST(Random, InsideUnitCircleStaysInsideAndCoversIt) {
    Random::InitState(3);
    int quadrants[4] = {};
    for (int i = 0; i < 4000; ++i) {
        // Starts outside the circle, so outputs left unwritten would fail the check with 4 + 4 =
        // 8.
        float x = 2.0f, y = 2.0f;
        Random::InsideUnitCircle(x, y);
        ASSERT_LE(x * x + y * y, 1.0f);
        // Negative x adds 1 and negative y adds 2, so (-0.5, -0.5) counts in quadrant 3.
        ++quadrants[(x < 0 ? 1 : 0) + (y < 0 ? 2 : 0)];
    }
    // An even spread puts about 1000 of the 4000 points in each quadrant; 800 leaves room for
    // chance.
    for (int q : quadrants) EXPECT_GT(q, 800);
}

} // namespace
} // namespace engine
