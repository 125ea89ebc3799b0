#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/BlockLists.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

class BaseVehicle;

// Trigger ahead of a vehicle: other vehicles and the player in it hold the vehicle up, and
// it tells the vehicle which fill-up area it is in.
class VehicleFrontSensor : public engine::Behaviour {
public:
    engine::Ref<BaseVehicle> vehicle;
    // In engine blocks, so a new vehicle takes the list memory of one gone before.
    engine::PartVector<engine::Ref<engine::GameObject>> obstacles;
    // Shown over the vehicle while the player stands in its way, so they see why it waits.
    engine::Ref<engine::GameObject> blockedMarker;

    void LateUpdate() override;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Destroyed entries stay in the list and simply stop counting.
    bool HasObstaclesInFront() const;
    bool IsPlayerAsObstacle() const;

private:
    bool IsOwnBody(const engine::Collider& other) const;
};

}  // namespace game
