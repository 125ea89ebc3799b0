#pragma once
#include <vector>

#include "persistence/Enums.h"
#include "platform/core/Behaviour.h"
#include "player/CameraTravelEntity.h"

namespace game {

// The level's table of camera tours; each kind is shown once per level cache.
class CameraTravelManager : public engine::Behaviour {
public:
    std::vector<engine::Ref<CameraTravelEntity>> entities;

    void Trigger(ECameraTravelType type);
    CameraTravelEntity* GetEntity(ECameraTravelType type) const;

    // Bound by level data to scene events.
    void OnLemonadeStandBuild() { Trigger(ECameraTravelType::LemonadeStand); }
    void OnLastPumpBuild() { Trigger(ECameraTravelType::LevelFinish); }
    void OnSlushieMakerBuild() { Trigger(ECameraTravelType::SlushieMaker); }
    void OnWasherActivation() { Trigger(ECameraTravelType::CarWashActivation); }
    void OnShopUnlock() { Trigger(ECameraTravelType::ShopUnlock); }
    void OnBillboardUnlock() { Trigger(ECameraTravelType::Billboard); }
};

}  // namespace game
