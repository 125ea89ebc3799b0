/*
 * Each frame the first usable unsolved target decides the move: to its sockets with a plug in
 * hand, otherwise to its reel.
 */
#include "bot/CableLaying.h"

#include "fuel/PlugArea.h"
#include "fuel/PlugTargetArea.h"
#include "platform/core/World.h"
#include "player/Player.h"

namespace game {

bool CableLaying::Step(std::string& goal, const SteerFn& steer) {
    Player* p = Player::singleton.get();
    if (!p || p->GetCurrentPistol()) return false;
    targetList_.Fill(targets_);
    for (PlugTargetArea* target : targets_) {
        PlugArea* source = target->area.get();
        if (target->isSolved || !source) continue;
        // Tested before availability, since the plug in hand may have been the reel's last.
        if (p->currentPlug) {
            atReelFrames_ = 0;
            goal = "lay cable";
            steer(target->transform().position(), 0.3f);
            return true;
        }
        if (!source->GetAvailablePlug() || !target->GetAvailableLocation()) continue;
        const engine::Vector3 reel = source->transform().position();
        if (stepOutFrames_ > 0) {
            --stepOutFrames_;
            goal = "step out of reel";
            steer(reel + engine::Vector3(-3.5f, 0, 0), 0.1f);
            return true;
        }
        // Frames near the reel add up even across short absences; the 31st without a plug starts
        // 60 frames of walking 3.5 units off, so that coming back enters the trigger anew.
        if (engine::Vector3::Distance(p->transform().position(), reel) < 0.5f && ++atReelFrames_ > 30) {
            atReelFrames_ = 0;
            stepOutFrames_ = 60;
        }
        goal = "take cable";
        steer(reel, 0.3f);
        return true;
    }
    return false;
}

}  // namespace game
