/*
 * Checks an axis-aligned box built from a centre and a full size: its corners, point and box
 * overlap, growth, and distance to a point. Faces count as part of the box throughout. The unit
 * cube below is const and shared by the tests, so those that change a box work on a copy.
 */
#include <gtest/gtest.h>

#include "MathTestSupport.h"
#include "platform/math/Bounds.h"

namespace engine {
namespace {

const Bounds unitCube{Vector3::zero, Vector3::one * 2.0f};  // -1..1 on every axis

TEST(Bounds, DerivedCorners) {
    const Bounds b{{1, 2, 3}, {2, 4, 6}};
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
}

TEST(Bounds, ContainsIncludesFaces) {
    struct Case {
        Vector3 point;
        bool inside;
    };
    // The limit is inclusive on each axis: the corner (1, 1, 1) is inside, while 1.01 on x alone
    // is enough to be outside.
    const Case cases[] = {{{0, 0, 0}, true},      {{1, 1, 1}, true},       {{-1, 0.5f, 0}, true},
                          {{1.01f, 0, 0}, false}, {{0, -1.01f, 0}, false}, {{0, 0, 5}, false}};
    for (const Case& c : cases) EXPECT_EQ(unitCube.Contains(c.point), c.inside) << ::testing::PrintToString(c.point);
}

TEST(Bounds, Intersects) {
    struct Case {
        const char* what;
        Bounds other;
        bool hits;
    };
    // Touching counts as a hit: centre 2 with size 2 spans 1..3 on x and shares only x = 1 with
    // the cube. Moving the centre to 2.1 starts it at 1.1, which misses.
    const Case cases[] = {
        {"overlapping", {{1.5f, 0, 0}, {2, 2, 2}}, true},
        {"touching faces", {{2, 0, 0}, {2, 2, 2}}, true},
        {"inside", {{0.2f, 0.2f, 0.2f}, {0.1f, 0.1f, 0.1f}}, true},
        {"enclosing", {{0, 0, 0}, {10, 10, 10}}, true},
        {"apart on x", {{2.1f, 0, 0}, {2, 2, 2}}, false},
        {"overlaps x and z but apart on y", {{0.5f, 3, 0.5f}, {2, 2, 2}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(unitCube.Intersects(c.other), c.hits) << c.what;
        EXPECT_EQ(c.other.Intersects(unitCube), c.hits) << c.what;
    }
}

TEST(Bounds, GrowsToFit) {
    Bounds b = unitCube;
    b.Encapsulate(Vector3(3, 0, -2));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -2));
    EXPECT_EQ(b.max(), Vector3(3, 1, 1));
    // This box spans 4.5..5.5 on y, so only the upper y grows.
    b.Encapsulate(Bounds{{0, 5, 0}, {1, 1, 1}});
    EXPECT_EQ(b.max(), Vector3(3, 5.5f, 1));
    EXPECT_EQ(b.min(), Vector3(-1, -1, -2));

    Bounds expanded = unitCube;
    // The amount is added to the whole size, so 2 becomes 4 and each face moves out by 1.
    expanded.Expand(2.0f);
    EXPECT_EQ(expanded.size(), Vector3(4, 4, 4));
    expanded.SetMinMax({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(expanded.center, Vector3(1, 2, 3));
    EXPECT_EQ(expanded.extents, Vector3(1, 2, 3));
}

TEST(Bounds, ClosestPointAndDistance) {
    struct Case {
        Vector3 point, closest;
        float sqrDistance;
    };
    // The corner case is 1 away on each of three axes, giving 1 + 1 + 1 = 3.
    const Case cases[] = {{{0.5f, 0, 0}, {0.5f, 0, 0}, 0}, {{3, 0, 0}, {1, 0, 0}, 4}, {{2, -2, 2}, {1, -1, 1}, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(unitCube.ClosestPoint(c.point), c.closest);
        EXPECT_FLOAT_EQ(unitCube.SqrDistance(c.point), c.sqrDistance);
    }
}

}  // namespace
}  // namespace engine
