// The bot never walks into an exit to another level on its way somewhere else: a detour that
// led over Level 2's exit pad once sent a whole-game run back to a finished Level 1 for good.
#include <gtest/gtest.h>

#include <vector>

#include "bot/Autoplay.h"

namespace game {
namespace {

using engine::Bounds;
using engine::Vector3;

Vector3 Toward(const Vector3& at, const Vector3& to) {
    Vector3 d = to - at;
    d.y = 0;
    return d.normalized();
}

// Walks from `from` toward `to` as the joystick says, 0.1 a frame, and tells whether the
// player's width ever touched `exit`.
bool WalkTouches(Vector3 at, const Vector3& to, const Bounds& exit, Vector3* end = nullptr) {
    Bounds touching = exit;
    touching.Expand(Vector3(0.6f, 0, 0.6f));
    const std::vector<Bounds> areas{exit};
    for (int frame = 0; frame < 600 && Vector3::Distance(at, to) > 0.2f; ++frame) {
        at = at + Autoplay::AvoidAreas(at, Toward(at, to), areas) * 0.1f;
        if (touching.Contains(Vector3(at.x, exit.center.y, at.z))) return true;
    }
    if (end) *end = at;
    return false;
}

TEST(ExitAvoidanceTest, AWalkAcrossAnExitGoesRoundItAndOnlyThen) {
    // Level 2's exit back to Level 1: a 3 by 1.6 pad at (-29, -3.8).
    const Bounds exit(Vector3(-29, 1, -3.8f), Vector3(3, 2, 1.6f));
    struct Case {
        const char* what;
        Vector3 from, to;
    };
    const Case across[] = {
        {"straight through from the east", Vector3(-22, 0, -3.8f), Vector3(-36, 0, -3.8f)},
        {"slanting through from the north-east", Vector3(-24, 0, 1), Vector3(-33, 0, -7)},
        {"from the south toward a point just north", Vector3(-29, 0, -9), Vector3(-29.5f, 0, 0)},
    };
    for (const Case& c : across) {
        SCOPED_TRACE(c.what);
        Vector3 end;
        EXPECT_FALSE(WalkTouches(c.from, c.to, exit, &end));
        EXPECT_LT(Vector3::Distance(end, c.to), 0.5f) << "it got round, not stuck at the edge";
    }
    // Walks that pass beside it keep their straight line.
    const std::vector<Bounds> areas{exit};
    const Vector3 north(0, 0, 1), west(-1, 0, 0);
    EXPECT_EQ(Autoplay::AvoidAreas(Vector3(-25, 0, -3.8f), north, areas), north) << "heading past it";
    EXPECT_EQ(Autoplay::AvoidAreas(Vector3(-25, 0, 2), west, areas), west) << "well north of it";
    EXPECT_EQ(Autoplay::AvoidAreas(Vector3(-29, 0, -3.8f), west, areas), west) << "already on it: nothing left to avoid";
}

}  // namespace
}  // namespace game
