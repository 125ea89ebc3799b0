/*
 * Starts a camera tour when a scene event asks for one, unless the level cache already lists that
 * tour's type. Trigger finds the matching entity, hands it to the player's look component and then
 * adds the type to the list, which is what blocks the next request. Player::Load reads the same
 * list to choose the arrival position.
 */
#include "player/CameraTravelManager.h"

#include <algorithm>

#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/Player.h"
#include "player/PlayerLook.h"

namespace game {

// The first match wins, so a second entry with the same type is not reached.
CameraTravelEntity* CameraTravelManager::GetEntity(ECameraTravelType type) const {
    for (const auto& e : entities)
        if (e && e->type == type) return e.get();
    return nullptr;
}

void CameraTravelManager::Trigger(ECameraTravelType type) {
    LevelCache* cache = Profile::instance().levelCache();
    if (!cache || std::find(cache->cameraTravels.begin(), cache->cameraTravels.end(), type) != cache->cameraTravels.end()) return;
    CameraTravelEntity* entity = GetEntity(type);
    if (!entity) return;  // nothing recorded, so a tour added to the level later still shows
    Player* player = Player::singleton.get();
    if (PlayerLook* look = player ? player->look.get() : nullptr) look->Travel(*entity);
    cache->cameraTravels.push_back(type);
}

FORECOURT_TYPE(CameraTravelManager, engine::Behaviour) {
    t.Field("entities", &CameraTravelManager::entities);
    t.Method("OnLemonadeStandBuild", &CameraTravelManager::OnLemonadeStandBuild);
    t.Method("OnLastPumpBuild", &CameraTravelManager::OnLastPumpBuild);
    t.Method("OnSlushieMakerBuild", &CameraTravelManager::OnSlushieMakerBuild);
    t.Method("OnWasherActivation", &CameraTravelManager::OnWasherActivation);
    t.Method("OnShopUnlock", &CameraTravelManager::OnShopUnlock);
    t.Method("OnBillboardUnlock", &CameraTravelManager::OnBillboardUnlock);
}

}  // namespace game
