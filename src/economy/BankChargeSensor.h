#pragma once
#include "economy/Bank.h"
#include "platform/core/Behaviour.h"

namespace game {

// Where a walk-in customer pays. Customers always pay the station building's till, so `bank`
// only tells level designers which stack this sensor sits by.
class BankChargeSensor : public engine::Behaviour {
public:
    engine::Ref<Bank> bank;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
