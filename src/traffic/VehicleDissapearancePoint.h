#pragma once
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace game {

// Trigger at a lane's end that removes road vehicles driving into it.
class VehicleDissapearancePoint : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
