#pragma once
#include <vector>

#include "platform/math/Vector3.h"

namespace game {

// Gets the bot past what its straight lines lead into, by one ladder of remedies:
// - walking into something (a car, a pump's corner), it sidesteps, one side, then the other;
// - when sidesteps bring it no nearer (walls a sidestep only slides along, inside the station
//   say), it walks off in ever-turning directions for longer each time;
// - when the way to the target has not shortened for a while all the same (a building entered
//   by its door, a corner between walls), it walks back along its own trail and then by an
//   open point before trying again.
class Unstick {
public:
    // Where to head for this frame on the way to `target`; `open` is a point known to be
    // clear (the level's player spawn).
    engine::Vector3 Adjust(const engine::Vector3& at, const engine::Vector3& target, const engine::Vector3& open);
    // The joystick direction for heading along `toward` (flat, from the player to where
    // Adjust and the route lead, longer than the arrival distance), turned while a sidestep
    // runs. `canMove` is false while the player is held (a tour, a window).
    engine::Vector3 Direction(const engine::Vector3& at, const engine::Vector3& toward, bool canMove);
    // The bot got where it was going: sidesteps so far are no longer fruitless.
    void Arrived() { fruitlessSidesteps_ = 0; }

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
    // A point every half second, newest last. A short list shifted in place: a deque would
    // take and free a block as it walks through memory.
    std::vector<engine::Vector3> trail_;
    // Sidesteps.
    engine::Vector3 lastAt_{0, 0, 0};
    int stuckFrames_ = 0;
    int sidestepFrames_ = 0;
    engine::Vector3 sidestep_{0, 0, 0};
    bool sidestepLeft_ = false;
    float nearestDistance_ = 0.0f;
    int fruitlessSidesteps_ = 0;
};

}  // namespace game
