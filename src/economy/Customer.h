#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/reflect/Enum.h"

namespace game {

class CustomerAnimation;
class CustomerController;
class CustomerPath;

FORECOURT_ENUM(ECustomerState, Idle = 0, Walking = 1)

// A walk-in customer: walks its path's checkpoints through the building and pays the
// station's till when it crosses the charge sensor.
class Customer : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<CustomerAnimation> animation;
    engine::Ref<CustomerController> controller;
    engine::Ref<engine::Transform> moneySpawnLocation;
    int cashAmountPerCharge = 5;
    ECustomerState state = ECustomerState::Idle;
    int checkpointIndex = 0;
    engine::Ref<CustomerPath> path;

    // Pays the station building's bank, split into bills.
    void Charge();
};

}  // namespace game
