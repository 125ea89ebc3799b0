/*
 * Checks that rotations built from Euler angles, axes, directions and blends turn vectors as
 * expected, and that Euler angles can be read back. Many expected values are themselves made with
 * Euler, so the first test ties its axis order to plain vectors. Equality treats q and -q as the
 * same rotation, which lets results be compared without regard to sign.
 */
#include <gtest/gtest.h>

#include "MathTestSupport.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace engine {
namespace {

// Flips all four components, which gives the same rotation with the opposite sign, for checking
// that signs do not matter.
Quaternion Negated(Quaternion q) { return {-q.x, -q.y, -q.z, -q.w}; }

TEST(Quaternion, EulerTurnsZThenXThenY) {
    struct Case {
        Vector3 euler, point, expected;
    };
    // For {90, 90, 0}, the x turn takes up to forward and the y turn then takes forward to right.
    // With y first, up would stay put and end as forward.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::forward, Vector3::right},
        {{90, 0, 0}, Vector3::forward, Vector3::down},
        {{0, 0, 90}, Vector3::right, Vector3::up},
        // Each compound case gives a different answer if its two axes were applied in the other order.
        {{90, 90, 0}, Vector3::up, Vector3::right},       // x before y
        {{0, 90, 90}, Vector3::right, Vector3::up},       // z before y
        {{90, 0, 90}, Vector3::right, Vector3::forward},  // z before x
    };
    for (const Case& c : cases)
        EXPECT_EQ(Quaternion::Euler(c.euler) * c.point, c.expected)
            << c.euler.x << "," << c.euler.y << "," << c.euler.z;

    // The rightmost factor acts first, so this turns 50 about z, then 30 about x, then 40 about y.
    const Quaternion composed = Quaternion::AngleAxis(40, Vector3::up) * Quaternion::AngleAxis(30, Vector3::right) *
                                Quaternion::AngleAxis(50, Vector3::forward);
    EXPECT_EQ(Quaternion::Euler(30, 40, 50), composed);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    // The last one wraps to just under 360, which rounds to 360 and must come back as 0.
    const Vector3 cases[] = {{0, 0, 0},       {10, 20, 30},        {45, 300, 15}, {80, 350, 5},
                             {300, 120, 200}, {330, 45, 60},       {0, 270, 0},   {0, 0, 180},
                             {275, 10, 355},  {359.5f, 0.5f, 180}, {0, 0, -1e-5f}};
    // Each x here is in 0..90 or 270..360, the range that is read back unchanged, so the angles
    // can be compared axis by axis.
    for (const Vector3& euler : cases) {
        const Quaternion q = Quaternion::Euler(euler);
        const Vector3 back = q.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
            // The wrapped difference is used because 0 and 359.9999 are nearly the same angle.
            EXPECT_NEAR(Mathf::DeltaAngle(euler[i], back[i]), 0.0f, 1e-3f)
                << "axis " << i << " of " << ::testing::PrintToString(euler);
        }
        EXPECT_EQ(Quaternion::Euler(back), q);
    }
}

TEST(Quaternion, EulerAnglesCanonicalisesAndSurvivesGimbalLock) {
    // x beyond 90 is the same rotation as a smaller x with y and z turned half way round.
    EXPECT_THAT(Quaternion::Euler(120, 0, 0).eulerAngles(), IsNear(Vector3(60, 180, 180), 1e-3f));
    // With x at 90 or -90, y and z turn about the same line and cannot be told apart. Only x and
    // the whole rotation are compared; x gets a looser limit because the sine is flat there, so
    // tiny round-off becomes a larger angle.
    for (const Vector3 euler : {Vector3(90, 30, 20), Vector3(-90, 30, 20), Vector3(90, 0, 0)}) {
        const Quaternion q = Quaternion::Euler(euler);
        const Vector3 back = q.eulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(euler.x, back.x), 0.0f, 1e-2f);
        EXPECT_EQ(Quaternion::Euler(back), q) << ::testing::PrintToString(euler);
    }
}

TEST(Quaternion, LookRotation) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::right), Quaternion::Euler(0, 90, 0));
    // The direction's length does not matter, and a zero direction, checked below, gives the
    // identity.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::forward * 3.0f), Quaternion::identity);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::back), Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero), Quaternion::identity);

    struct Case {
        Vector3 forward, up;
    };
    // The last two have up along forward, so up cannot be honoured; forward still must be.
    const Case cases[] = {{{1, 1, 1}, Vector3::up},
                          {Vector3::up, Vector3::back},
                          {{0, -2, 1}, {1, 1, 0}},
                          {Vector3::down, Vector3::up},
                          {Vector3::up, Vector3::zero}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_EQ(q * Vector3::forward, c.forward.normalized()) << ::testing::PrintToString(c.forward);
        // This cross product vanishes when up is zero or parallel to forward, and the up checks
        // are then skipped. Otherwise right must be perpendicular to the requested up, and the
        // resulting up must lean to its side without having to equal it.
        const Vector3 side = Vector3::Cross(c.up, c.forward);
        if (side.sqrMagnitude() > 1e-6f) {
            EXPECT_NEAR(Vector3::Dot(q * Vector3::right, c.up), 0.0f, 1e-5f);
            EXPECT_GT(Vector3::Dot(q * Vector3::up, c.up), 0.0f);
        }
    }
}

TEST(Quaternion, FromToRotationTurnsFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite vectors have a zero cross product and so no unique axis, yet the turn must still
    // land on the target. Lengths are ignored.
    const Case cases[] = {{Vector3::forward, Vector3::right}, {Vector3::up, {1, 1, 0}},
                          {Vector3::forward, Vector3::back},  {Vector3::right * 5.0f, Vector3::right},
                          {{1, 2, 3}, {-1, -2, -3}},          {{1, 2, 3}, {3, -1, 0.5f}}};
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_EQ(q * c.from.normalized(), c.to.normalized()) << ::testing::PrintToString(c.from);
        // Landing on the target is not enough: an extra twist about it would also land there.
        // Matching the angle between the vectors proves the turn is the shortest one.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), Vector3::Angle(c.from, c.to), 1e-3f);
    }
}

TEST(Quaternion, RotateTowardsNeverOvershoots) {
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    struct Case {
        float maxDegrees;
        Quaternion expected;
    };
    // A limit of 200 stops at the 90 degree target, while a negative limit turns away from it.
    const Case cases[] = {{0, Quaternion::identity},
                          {30, Quaternion::Euler(0, 30, 0)},
                          {90, to},
                          {200, to},
                          {-30, Quaternion::Euler(0, -30, 0)}};
    for (const Case& c : cases)
        EXPECT_EQ(Quaternion::RotateTowards(Quaternion::identity, to, c.maxDegrees), c.expected) << c.maxDegrees;
}

TEST(Quaternion, SlerpAndLerp) {
    const Quaternion to = Quaternion::Euler(0, 90, 0);
    const Quaternion half = Quaternion::Euler(0, 45, 0);
    EXPECT_EQ(Quaternion::Slerp(Quaternion::identity, to, 0.5f), half);
    // At the midpoint the straight blend agrees with the arc by symmetry. The quarter point below
    // is checked only for Slerp, which must give a quarter of the angle, 22.5.
    EXPECT_EQ(Quaternion::Lerp(Quaternion::identity, to, 0.5f), half);
    EXPECT_EQ(Quaternion::Slerp(Quaternion::identity, to, 0.25f), Quaternion::Euler(0, 22.5f, 0));
    EXPECT_EQ(Quaternion::Slerp(Quaternion::identity, to, 2.0f), to);
    // Without clamping, a factor of 2 carries on along the arc to twice 90 degrees.
    EXPECT_EQ(Quaternion::SlerpUnclamped(Quaternion::identity, to, 2.0f), Quaternion::Euler(0, 180, 0));
    // -to is the same rotation; blending must still take the short way.
    EXPECT_EQ(Quaternion::Slerp(Quaternion::identity, Negated(to), 0.5f), half);
    EXPECT_EQ(Quaternion::Lerp(Quaternion::identity, Negated(to), 0.5f), half);
    // Nearly identical inputs take the straight-blend path.
    EXPECT_EQ(Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 10.02f, 0), 0.5f),
              Quaternion::Euler(0, 10.01f, 0));
}

TEST(Quaternion, AngleBetween) {
    struct Case {
        Quaternion a, b;
        float degrees;
    };
    // The negated identity must measure 0, not 360. The 0.01 degree case rules out a plain float
    // arccosine: the cosine of half that angle rounds to 1, which would give 0, outside the 1e-3
    // tolerance.
    const Case cases[] = {
        {Quaternion::identity, Quaternion::Euler(0, 90, 0), 90},
        {Quaternion::identity, Quaternion::Euler(0, 180, 0), 180},
        {Quaternion::Euler(0, 0, 10), Quaternion::Euler(0, 0, 40), 30},
        {Quaternion::Euler(20, 30, 40), Quaternion::Euler(20, 30, 40), 0},
        {Quaternion::identity, Negated(Quaternion::identity), 0},
        {Quaternion::identity, Quaternion::Euler(0.01f, 0, 0), 0.01f},
    };
    for (const Case& c : cases) EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.degrees, 1e-3f) << c.degrees;
}

TEST(Quaternion, CompositionInverseAndEquality) {
    const Quaternion yaw = Quaternion::Euler(0, 90, 0);
    const Quaternion pitch = Quaternion::Euler(90, 0, 0);
    // a * b applies b first.
    EXPECT_EQ((yaw * pitch) * Vector3::forward, Vector3::down);
    EXPECT_EQ((pitch * yaw) * Vector3::forward, Vector3::right);

    const Quaternion q = Quaternion::Euler(25, -70, 140);
    const Vector3 v{1, 2, 3};
    EXPECT_EQ((q * yaw) * v, q * (yaw * v));
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity);
    EXPECT_EQ(Quaternion::Inverse(q) * (q * v), v);

    EXPECT_EQ(q, Negated(q));
    EXPECT_NE(Quaternion::identity, Quaternion::Euler(0, 1, 0));
    // A zero quaternion has no direction to normalise, so it becomes the identity.
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::identity);
    EXPECT_EQ(Quaternion(0, 0, 0, 2).normalized(), Quaternion::identity);
    // The axis need not have unit length, and a zero axis means no rotation.
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::up * 7.0f), yaw);
    EXPECT_EQ(Quaternion::AngleAxis(90, Vector3::zero), Quaternion::identity);
}

}  // namespace
}  // namespace engine
