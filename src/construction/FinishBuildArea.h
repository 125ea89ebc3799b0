#pragma once
#include <functional>

#include "construction/BaseBuildArea.h"

namespace game {

// The level's last spot; level data binds OnBuild to its build, which wins the level.
class FinishBuildArea : public BaseBuildArea {
public:
    void OnBuild();

    // Watchers of wins (run reports), told the level that was won.
    static inline std::function<void(int level)> onVictory;
};

}  // namespace game
