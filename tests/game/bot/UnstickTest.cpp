// Getting the bot out of a dead end: once it has walked back and round by the open point, the
// next attempt must count its progress from there, or a slow walker loops for ever.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace game
