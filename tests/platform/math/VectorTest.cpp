/*
 * Checks Vector3, and a few Vector2 counterparts, against results worked out by hand for angles,
 * stepping, arcs, projections and lengths. The first test fixes right, up and forward as a
 * left-handed basis, and the signed angles rely on it. Vectors are mostly compared with an
 * equality that forgives small round-off, whose limits are tested near the end.
 */
#include <gtest/gtest.h>

#include "MathTestSupport.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector3.h"

namespace engine {
namespace {

TEST(Vector3, CrossOfBasisIsLeftHanded) {
    struct Case {
        Vector3 a, b, expected;
    };
    // Going round in the order right, up, forward gives the positive third axis; swapping the
    // operands flips the sign, so up with right gives back.
    const Case cases[] = {{Vector3::right, Vector3::up, Vector3::forward},
                          {Vector3::up, Vector3::forward, Vector3::right},
                          {Vector3::forward, Vector3::right, Vector3::up},
                          {Vector3::up, Vector3::right, Vector3::back}};
    for (const Case& c : cases) EXPECT_EQ(Vector3::Cross(c.a, c.b), c.expected);
}

TEST(Vector3, Angles) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    const Case cases[] = {
        {Vector3::right, Vector3::up, 90.0f},
        {Vector3::right, Vector3::right * 3.0f, 0.0f},
        {Vector3::right, Vector3::left, 180.0f},
        {Vector3::right, {1.0f, 1.0f, 0.0f}, 45.0f},
        {Vector3::zero, Vector3::up, 0.0f},
        // Small angles are where an acos-based version loses most of its digits.
        {Vector3::forward, {0.0f, 1e-3f, 1.0f}, 0.0572958f},
    };
    // Both argument orders are tried because the unsigned angle must be symmetric. The tolerance
    // grows with the angle, and its fixed part covers the cases that expect 0.
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, c.degrees * 1e-4f + 1e-4f);
        EXPECT_NEAR(Vector3::Angle(c.to, c.from), c.degrees, c.degrees * 1e-4f + 1e-4f);
    }
    // Turning from forward to right is positive seen about up. Mirroring the target or flipping
    // the axis changes the sign.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::up), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::left, Vector3::up), -90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward, Vector3::right, Vector3::down), -90.0f);
}

TEST(Vector3, MoveTowardsNeverOvershoots) {
    struct Case {
        float maxDelta;
        Vector3 expected;
    };
    const Vector3 target{3.0f, 4.0f, 0.0f};
    // The target is 5 away, so a step of 1 covers a fifth of it: (0.6, 0.8, 0). A step of exactly
    // 5 or more returns the target.
    const Case cases[] = {{0.0f, Vector3::zero}, {1.0f, {0.6f, 0.8f, 0.0f}}, {5.0f, target}, {100.0f, target}};
    for (const Case& c : cases)
        EXPECT_EQ(Vector3::MoveTowards(Vector3::zero, target, c.maxDelta), c.expected) << c.maxDelta;
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, {3.0f, 4.0f}, 1.0f), Vector2(0.6f, 0.8f));
    EXPECT_EQ(Vector2::MoveTowards(Vector2::zero, {3.0f, 4.0f}, 9.0f), Vector2(3.0f, 4.0f));
}

TEST(Vector3, RotateTowardsLimitsTurnAndLength) {
    // One over the square root of two, the share of each axis in a unit vector at 45 degrees.
    const float r = 0.70710678f;
    struct Case {
        const char* what;
        Vector3 current, target;
        float maxRadians, maxMagnitude;
        Vector3 expected;
    };
    // Turn and length have separate limits: in the length case the full 90 degree turn fits within
    // PI, but the length may only grow from 1 to 2 on its way to 5. Turning away by 10 radians
    // stops at the direction opposite the target. A zero vector has no direction to turn, so it
    // moves in a straight line.
    const Case cases[] = {
        {"partial turn", Vector3::forward, Vector3::right, Mathf::PI / 4, 0.0f, {r, 0.0f, r}},
        {"stops at target", Vector3::forward, Vector3::right, 10.0f, 10.0f, Vector3::right},
        {"length limited", Vector3::forward, Vector3::right * 5.0f, Mathf::PI, 1.0f, Vector3::right * 2.0f},
        {"negative turns away", Vector3::forward, Vector3::right, -Mathf::PI / 2, 0.0f, Vector3::left},
        {"away stops facing opposite", Vector3::forward, Vector3::right, -10.0f, 0.0f, Vector3::left},
        {"zero length moves straight", Vector3::zero, Vector3::right * 4.0f, 1.0f, 1.0f, Vector3::right},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vector3::RotateTowards(c.current, c.target, c.maxRadians, c.maxMagnitude), c.expected) << c.what;

    // Opposite vectors: any turning plane is valid, but the turn must be the requested size.
    const Vector3 turned = Vector3::RotateTowards(Vector3::forward, Vector3::back, Mathf::PI / 2, 0.0f);
    EXPECT_NEAR(Vector3::Angle(turned, Vector3::forward), 90.0f, 1e-3f);
    EXPECT_NEAR(turned.magnitude(), 1.0f, 1e-5f);
}

TEST(Vector3, SlerpFollowsTheArc) {
    const float r = 0.70710678f;
    EXPECT_EQ(Vector3::Slerp(Vector3::right, Vector3::forward, 0.5f), Vector3(r, 0.0f, r));
    // Direction and length blend separately: halfway between lengths 2 and 4 is 3, along the 45
    // degree direction.
    EXPECT_EQ(Vector3::Slerp(Vector3::right * 2.0f, Vector3::forward * 4.0f, 0.5f), Vector3(r, 0.0f, r) * 3.0f);
    EXPECT_EQ(Vector3::Slerp(Vector3::right, Vector3::forward, 2.0f), Vector3::forward);
    // Opposite vectors have no single arc between them, so only a right angle to the start and
    // unit length are required.
    const Vector3 across = Vector3::Slerp(Vector3::right, Vector3::left, 0.5f);
    EXPECT_NEAR(Vector3::Dot(across, Vector3::right), 0.0f, 1e-5f);
    EXPECT_NEAR(across.magnitude(), 1.0f, 1e-5f);
}

TEST(Vector3, ProjectionsAndReflection) {
    const Vector3 v{1.0f, 2.0f, 3.0f};
    // The length of the second vector cancels out: 10 / 25 of (0, 5, 0) is (0, 2, 0). Projecting
    // onto zero gives zero, and the plane projection is what remains of v.
    EXPECT_EQ(Vector3::Project(v, Vector3::up * 5.0f), Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(Vector3::Project(v, Vector3::zero), Vector3::zero);
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up * 5.0f), Vector3(1.0f, 0.0f, 3.0f));
    // The part along the normal is -1, and taking it away twice turns y from -1 to 1.
    EXPECT_EQ(Vector3::Reflect({1.0f, -1.0f, 0.0f}, Vector3::up), Vector3(1.0f, 1.0f, 0.0f));
}

TEST(Vector3, LengthHelpers) {
    EXPECT_EQ(Vector3(3.0f, 4.0f, 0.0f).normalized(), Vector3(0.6f, 0.8f, 0.0f));
    // A vector this short counts as having no direction; dividing by its length would give (1, 0,
    // 0).
    EXPECT_EQ(Vector3(1e-6f, 0.0f, 0.0f).normalized(), Vector3::zero);
    EXPECT_EQ(Vector3::ClampMagnitude({3.0f, 4.0f, 0.0f}, 1.0f), Vector3(0.6f, 0.8f, 0.0f));
    // Length 0.5 is under the limit, so the vector is not stretched to reach it.
    EXPECT_EQ(Vector3::ClampMagnitude({0.3f, 0.4f, 0.0f}, 1.0f), Vector3(0.3f, 0.4f, 0.0f));
    EXPECT_EQ(Vector2(3.0f, 4.0f).normalized(), Vector2(0.6f, 0.8f));
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3::one, {1.0f, 4.0f, 5.0f}), 5.0f);
}

TEST(Vector3, ComponentWiseAndIndexing) {
    const Vector3 a{1.0f, -2.0f, 3.0f};
    const Vector3 b{-1.0f, 4.0f, 2.0f};
    EXPECT_EQ(Vector3::Scale(a, b), Vector3(-1.0f, -8.0f, 6.0f));
    EXPECT_EQ(Vector3::Min(a, b), Vector3(-1.0f, -2.0f, 2.0f));
    EXPECT_EQ(Vector3::Max(a, b), Vector3(1.0f, 4.0f, 3.0f));
    Vector3 v = a;
    // Indexing gives write access to the component, so the sum is 1 - 2 + 9 = 8.
    v[2] = 9.0f;
    EXPECT_EQ(v[0] + v[1] + v[2], 8.0f);
    EXPECT_EQ(Vector3::Lerp(a, b, 2.0f), b);
}

TEST(Vector3, EqualityToleratesRoundOffOnly) {
    const Vector3 v{1.0f, 2.0f, 3.0f};
    // The offsets 5e-6 and 2e-5 lie on either side of the 1e-5 tolerance. Floats near 3 are about
    // 2.4e-7 apart, so neither offset is lost to rounding.
    EXPECT_EQ(v, Vector3(1.0f, 2.0f, 3.0f + 5e-6f));
    EXPECT_NE(v, Vector3(1.0f, 2.0f, 3.0f + 2e-5f));
    EXPECT_EQ(Vector2(1.0f, 2.0f), Vector2(1.0f, 2.0f + 5e-6f));
    EXPECT_NE(Vector2(1.0f, 2.0f), Vector2(1.0f, 2.0f + 2e-5f));
}

TEST(Vector3, ConvertsToAndFromVector2) {
    // Both conversions are implicit: widening sets z to 0, and narrowing silently drops it.
    const Vector3 widened = Vector2(1.0f, 2.0f);
    EXPECT_EQ(widened, Vector3(1.0f, 2.0f, 0.0f));
    const Vector2 narrowed = Vector3(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(narrowed, Vector2(1.0f, 2.0f));
}

}  // namespace
}  // namespace engine
