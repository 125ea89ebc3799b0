#pragma once
#include <deque>

#include "platform/math/Vector3.h"

namespace game {

// Gets the bot out of places its straight lines lead into and not out of (a building entered
// by its door, a corner between walls): when the way to a target has not shortened for a
// while, it walks back along its own trail and then by an open point before trying again.
class Unstick {
public:
    // Where to head for this frame on the way to `target`; `open` is a point known to be
    // clear (the level's player spawn).
    engine::Vector3 Adjust(const engine::Vector3& at, const engine::Vector3& target, const engine::Vector3& open);

    static constexpr int PatienceFrames = 180;  // no progress for this long means stuck
    static constexpr int BackFrames = 90;
    static constexpr int DetourFrames = 240;

private:
    engine::Vector3 target_{0, 0, 0};
    float best_ = 0.0f;
    int stale_ = 0;
    int frame_ = 0;
    int backFrames_ = 0;
    int detourFrames_ = 0;
    bool rebase_ = false;
    engine::Vector3 back_{0, 0, 0};
    std::deque<engine::Vector3> trail_;  // a point every half second, newest last
};

}  // namespace game
