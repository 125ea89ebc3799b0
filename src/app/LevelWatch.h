#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace game {
class Player;
}

namespace app {

// For level makers (--watch): when a scene or prefab file of the content folder changes, the
// folder is checked and the open level is loaded again with the player put back where it
// stood; a file with a problem is reported in one line and the old level stays.
class LevelWatch {
public:
    using Report = std::function<void(const std::string& line)>;

    LevelWatch(std::string root, Report report);

    // Once a frame, after the world's step; looks at the files every `interval` seconds of
    // `now` (real time).
    void Poll(double now);

    double interval = 0.5;
    int reloads() const { return reloads_; }

private:
    // Changes whenever a file under scenes/ or prefabs/ is added, removed or rewritten.
    std::string Signature() const;
    void Reload();

    std::string root_;
    Report report_;
    std::string signature_;
    double nextLook_ = 0.0;
    int reloads_ = 0;
    // Putting the player back waits for the new level's first frame, where its own arrival
    // placement runs.
    enum class Placing { None, WaitForPlayer, AfterFirstFrame } placing_ = Placing::None;
    engine::Ref<game::Player> oldPlayer_;  // reads null once the old level is gone
    engine::Vector3 at_;
    engine::Quaternion facing_;
};

}  // namespace app
