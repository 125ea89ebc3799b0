#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace game {

class Pump;
class BaseVehicle;
class IPumpLocationEntity;

// A pump's nozzle. (The pump side fills this in.)
class Pistol : public engine::Behaviour {
public:
    engine::Ref<Pump> pump;
    float ropeDeactivationCooldown = 1.0f;
    engine::Ref<BaseVehicle> currentVehicle;
    engine::Ref<IPumpLocationEntity> owner;
    engine::Vector3 originalScale{1, 1, 1};
};

}  // namespace game
