#pragma once
#include "economy/Bank.h"
#include "platform/core/Behaviour.h"

namespace game {

// The player's trigger that empties a bank into the profile.
class BankPickupSensor : public engine::Behaviour {
public:
    engine::Ref<Bank> bank;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
