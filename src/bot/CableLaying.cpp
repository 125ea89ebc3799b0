#include "bot/CableLaying.h"

#include "fuel/PlugArea.h"
#include "fuel/PlugTargetArea.h"
#include "platform/core/World.h"
#include "player/Player.h"

namespace game {

bool CableLaying::Step(std::string& goal, const SteerFn& steer) {
    Player* p = Player::singleton.get();
    if (!p || p->GetCurrentPistol()) return false;
    for (PlugTargetArea* target : engine::World::current().FindObjectsOfType<PlugTargetArea>()) {
        PlugArea* source = target->area.get();
        if (target->isSolved || !source) continue;
        if (p->currentPlug) {
            goal = "lay cable";
            steer(target->transform().position(), 0.3f);
            return true;
        }
        if (!source->GetAvailablePlug() || !target->GetAvailableLocation()) continue;
        goal = "take cable";
        steer(source->transform().position(), 0.3f);
        return true;
    }
    return false;
}

}  // namespace game
