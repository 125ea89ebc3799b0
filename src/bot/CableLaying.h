#pragma once
#include <functional>
#include <string>
#include <vector>

#include "bot/KeptList.h"
#include "platform/math/Vector3.h"

namespace game {

class PlugTargetArea;

// The bot's part of the cable task: takes a cable at the reel, carries it to the sockets,
// and goes back for the next until the task is solved.
class CableLaying {
public:
    using SteerFn = std::function<void(const engine::Vector3& target, float arriveWithin)>;

    // True while there is a cable to lay; `goal` says what it does.
    bool Step(std::string& goal, const SteerFn& steer);

private:
    // Standing in the reel's trigger from before takes nothing: step out and in again.
    int atReelFrames_ = 0;
    int stepOutFrames_ = 0;
    KeptList<PlugTargetArea> targetList_;
    std::vector<PlugTargetArea*> targets_;  // looked up every frame, kept for its memory
};

}  // namespace game
