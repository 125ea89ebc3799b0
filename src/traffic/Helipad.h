#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

class Helicopter;
class Pump;

// A landing pad with its own pump. It keeps at most one helicopter, and sends the next one
// only after the last has flown off.
class Helipad : public engine::Behaviour {
public:
    float baseSpawnInterval = 10.0f;  // s
    engine::Ref<Pump> pump;           // built when its object is active
    engine::Ref<engine::Transform> spawnLocation;  // above the pad
    engine::Ref<Helicopter> currentHelicopter;
    bool isQueuedVipVehicle = false;
    std::vector<std::string> spawnHistory;

    void Start() override;

    bool HasActivePump() const;
    void Spawn();
};

}  // namespace game
