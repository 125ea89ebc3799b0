/*
 * Checks scalar helpers for rounding, wrapping, interpolation and damping against worked values.
 * Two tests fill Sample tables with results computed while the table is built, so their loops only
 * compare. The damping tests simulate frames instead, feeding the returned value and the velocity
 * updated through the argument into the next call.
 */
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"

namespace engine {
namespace {

// A computed value beside the one it should be, labelled for the failure message.
struct Sample {
    const char* what;
    float actual;
    float expected;
};

TEST(Mathf, RoundsHalvesToEven) {
    struct Case {
        float in;
        float out;
    };
    // Only exact halves go to the even neighbour: 2.5 gives 2, but 2.5001 gives 3. A result of -0
    // for -0.5 would still pass, since it compares equal to 0.
    const Case cases[] = {{0.5f, 0.0f},    {1.5f, 2.0f},   {2.5f, 2.0f},   {3.5f, 4.0f},
                          {-0.5f, 0.0f},   {-1.5f, -2.0f}, {-2.5f, -2.0f}, {2.4999f, 2.0f},
                          {2.5001f, 3.0f}, {-2.6f, -3.0f}, {7.0f, 7.0f},   {1e9f, 1e9f}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Round(c.in), c.out) << c.in;
        EXPECT_EQ(Mathf::RoundToInt(c.in), static_cast<int>(c.out)) << c.in;
    }
    // Truncation would give -1 for both calls, so the negative input tells floor from ceil.
    EXPECT_EQ(Mathf::FloorToInt(-1.5f), -2);
    EXPECT_EQ(Mathf::CeilToInt(-1.5f), -1);
}

TEST(Mathf, WrapsAndBounces) {
    // PingPong with length 2 repeats every 4: 5 wraps to 1 on the rising half, and -1 wraps to 3,
    // which falls back to 1. LerpAngle does not wrap its result: 350 plus half of the 20 degree
    // difference stays 360.
    const Sample cases[] = {
        {"Repeat past end", Mathf::Repeat(370.0f, 360.0f), 10.0f},
        {"Repeat negative", Mathf::Repeat(-10.0f, 360.0f), 350.0f},
        {"PingPong rising", Mathf::PingPong(1.5f, 2.0f), 1.5f},
        {"PingPong falling", Mathf::PingPong(3.0f, 2.0f), 1.0f},
        {"PingPong second lap", Mathf::PingPong(5.0f, 2.0f), 1.0f},
        {"PingPong negative", Mathf::PingPong(-1.0f, 2.0f), 1.0f},
        {"DeltaAngle across zero", Mathf::DeltaAngle(350.0f, 10.0f), 20.0f},
        {"DeltaAngle backwards", Mathf::DeltaAngle(10.0f, 350.0f), -20.0f},
        {"DeltaAngle half turn", Mathf::DeltaAngle(0.0f, 180.0f), 180.0f},
        {"DeltaAngle many turns", Mathf::DeltaAngle(0.0f, 900.0f), 180.0f},
        {"LerpAngle short way", Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f},
        {"LerpAngle clamps t", Mathf::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f},
        {"MoveTowardsAngle steps short way", Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f},
        {"MoveTowardsAngle lands on target", Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f},
    };
    // Floats near 360 are about 3e-5 apart, so a small result left after wrapping needs an
    // absolute tolerance.
    for (const Sample& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-4f) << c.what;
}

TEST(Mathf, InterpolatesAndStepsWithoutOvershoot) {
    // The empty range would divide zero by zero, and 0 is the agreed answer. Sign treats both
    // zeros as positive.
    const Sample cases[] = {
        {"Lerp clamps high", Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f},
        {"Lerp clamps low", Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f},
        {"LerpUnclamped extrapolates", Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f},
        {"InverseLerp", Mathf::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f},
        {"InverseLerp clamps", Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f},
        {"InverseLerp empty range", Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f},
        {"MoveTowards steps up", Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f},
        {"MoveTowards steps down", Mathf::MoveTowards(10.0f, 0.0f, 3.0f), 7.0f},
        {"MoveTowards stops at target", Mathf::MoveTowards(0.0f, 10.0f, 30.0f), 10.0f},
        {"Sign of zero", Mathf::Sign(0.0f), 1.0f},
        {"Sign of negative zero", Mathf::Sign(-0.0f), 1.0f},
        {"Sign of negative", Mathf::Sign(-2.0f), -1.0f},
        {"Clamp01", Mathf::Clamp01(-0.5f), 0.0f},
    };
    for (const Sample& c : cases) EXPECT_FLOAT_EQ(c.actual, c.expected) << c.what;
}

TEST(Mathf, ApproximatelyIsRelative) {
    // The tolerance scales with the operands: 0.5 at 1e6 is a relative gap of 5e-7 and passes,
    // while 1e-4 at 1 does not.
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-20f));
}

TEST(Mathf, SmoothDampSettlesWithoutOvershoot) {
    for (const float target : {10.0f, -10.0f}) {
        float value = 0.0f;
        float velocity = 0.0f;
        float previousDistance = Mathf::Abs(target);
        // 180 frames are 3 seconds, ten times the smoothing time of 0.3.
        for (int frame = 0; frame < 180; ++frame) {
            value = Mathf::SmoothDamp(value, target, velocity, 0.3f, 1.0f / 60.0f);
            const float distance = Mathf::Abs(target - value);
            ASSERT_LE(distance, previousDistance) << "frame " << frame;
            // Multiplying by the target's sign folds both directions into one check: -4 on the way
            // to -10 becomes 4, which must lie in 0..10.
            ASSERT_GE(value * Mathf::Sign(target), 0.0f) << "frame " << frame;
            ASSERT_LE(value * Mathf::Sign(target), Mathf::Abs(target)) << "frame " << frame;
            previousDistance = distance;
        }
        EXPECT_NEAR(value, target, 0.01f);
    }
    // Arriving with speed to spare would carry it past; it lands and stops instead.
    float velocity = 50.0f;
    EXPECT_EQ(Mathf::SmoothDamp(9.9f, 10.0f, velocity, 0.3f, 0.1f), 10.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(Mathf, SmoothDampRespectsMaxSpeed) {
    float value = 0.0f;
    float velocity = 0.0f;
    // One second at a top speed of 5 covers about 5 units, so the bounds below catch both a broken
    // limit and a value that hardly moves.
    for (int frame = 0; frame < 60; ++frame)
        value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.1f, 1.0f / 60.0f, 5.0f);
    EXPECT_LE(value, 5.5f);
    EXPECT_GT(value, 4.0f);
}

}  // namespace
}  // namespace engine
