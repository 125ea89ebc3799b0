#pragma once
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace game {

// The footprint of a building still to come: a player standing there when it is built is
// walked off it.
class SafeArea : public engine::Behaviour {
public:
    engine::Ref<engine::Collider> collider;
    bool isInside = false;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
