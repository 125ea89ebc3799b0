#pragma once
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace game {

// Trigger at a spawn point: a vehicle standing in it blocks the next spawn.
class BaseVehicleSpawnLocation : public engine::Behaviour {
public:
    float baseSpawnInterval = 10.0f;  // s
    bool canSpawn = true;

    void Awake() override { canSpawn = true; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The car wash's spawn point answers true; its vehicles come from washable templates.
    virtual bool IsWasherSpawnLocation() const { return false; }
};

}  // namespace game
