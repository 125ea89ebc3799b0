#pragma once
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace game {

class BaseVehicle;

// Trigger on a vehicle where a carried nozzle of the vehicle's pump is plugged in.
class VehicleArea : public engine::Behaviour {
public:
    engine::Ref<BaseVehicle> vehicle;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
