#pragma once
#include "platform/core/Behaviour.h"

namespace game {

class Customer;

// Walks a customer straight to its current checkpoint, turning to face it.
class CustomerController : public engine::Behaviour {
public:
    engine::Ref<Customer> customer;
    float movementSpeed = 2.0f;

    void FixedUpdate() override;
};

}  // namespace game
