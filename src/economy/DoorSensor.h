#pragma once
#include "economy/Door.h"
#include "platform/core/Behaviour.h"

namespace game {

// Opens its door while customers walk through. No count is kept: the first customer to
// leave closes it.
class DoorSensor : public engine::Behaviour {
public:
    engine::Ref<Door> door;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
