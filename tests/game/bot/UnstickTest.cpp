// Getting the bot out of a dead end: once it has walked back and round by the open point, the
// next attempt must count its progress from there, or a slow walker loops for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "bot/Unstick.h"

namespace game {
namespace {

using engine::Vector3;

Vector3 StepToward(const Vector3& at, const Vector3& to, float step) {
    Vector3 d = to - at;
    d.y = 0;
    const float length = d.magnitude();
    return length <= step ? Vector3(to.x, at.y, to.z) : at + d * (step / length);
}

TEST(UnstickTest, AfterADetourTheNextAttemptIsNotTakenForBeingStuck) {
    const Vector3 target(21, 0, -2.6f), open(-3, 0, -2.4f), wall(11, 0, -1);
    Unstick unstick;
    Vector3 at = open;
    // Walk up to a wall across the way and press against it until the bot gives up.
    Vector3 leg = target;
    int frames = 0;
    while (leg == target && frames++ < 3000) {
        leg = unstick.Adjust(at, target, open);
        const Vector3 next = StepToward(at, leg, 0.05f);
        if (next.x <= wall.x) at = next;
    }
    ASSERT_NE(leg, target) << "pressing against the wall never counted as stuck";

    // Follow the detour back to the open point until the straight way is tried again.
    int steps = 0;
    while (leg != target && steps++ < 2000) {
        at = StepToward(at, leg, 0.05f);
        leg = unstick.Adjust(at, target, open);
    }
    ASSERT_NE(steps, 2001) << "the detour never ended";

    // A slow but steady walk toward the target: about 3 units a second, so it stays farther
    // away than the wall for longer than the bot's patience. No second detour may start.
    for (int i = 0; i < Unstick::PatienceFrames + 120; ++i) {
        leg = unstick.Adjust(at, target, open);
        ASSERT_EQ(leg, target) << "a second detour started " << i << " frames into a walk that was getting nearer";
        at = StepToward(at, target, 0.05f);
    }
}

// Walking into something that does not give way: a sidestep to one side after a third of a
// second, then one to the other; once four sidesteps got no nearer, longer walks in turning
// directions. A player held by a tour is not walking into anything.
TEST(UnstickTest, AWalkerThatCannotMoveSidestepsBothWaysThenTurnsFurtherForLonger) {
    const Vector3 at(0, 0, 0), toward(10, 0, 0);
    Unstick held;
    for (int i = 0; i < 600; ++i) ASSERT_EQ(held.Direction(at, toward, false), Vector3(1, 0, 0));

    Unstick unstick;
    struct Turn {
        int frame;
        Vector3 direction;
    };
    std::vector<Turn> turns;  // each frame the direction changes
    Vector3 last(1, 0, 0);
    for (int frame = 0; frame < 900; ++frame) {
        const Vector3 n = unstick.Direction(at, toward, true);
        if (Vector3::Distance(n, last) > 1e-3f) turns.push_back({frame, n});
        last = n;
    }
    ASSERT_GE(turns.size(), 6u);
    EXPECT_NEAR(turns[0].frame, 21, 1) << "a third of a second against it";
    EXPECT_LT(turns[0].direction.z * turns[2].direction.z, 0.0f) << "the second sidestep goes the other way";
    // The fifth sidestep on turns by about 137 degrees a time and lasts longer than 40 frames.
    int longest = 0;
    for (size_t i = 1; i < turns.size(); ++i) longest = std::max(longest, turns[i].frame - turns[i - 1].frame);
    EXPECT_GT(longest, 100);
}

}  // namespace
}  // namespace game
