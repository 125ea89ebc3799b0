#pragma once
#include "platform/core/Behaviour.h"

namespace game {

class Customer;

// Feeds the customer's walking state to its animator.
class CustomerAnimation : public engine::Behaviour {
public:
    engine::Ref<Customer> customer;

    void Update() override;
};

}  // namespace game
