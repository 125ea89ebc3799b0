/*
 * Copies the walking state into the animator's "Walk" flag on each update, so movement code only
 * has to set the state.
 */
#include "economy/CustomerAnimation.h"

#include "economy/Customer.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void CustomerAnimation::Update() {
    if (Customer* c = customer.get(); c && c->animator) c->animator->SetBool("Walk", c->state == ECustomerState::Walking);
}

FORECOURT_TYPE(CustomerAnimation, engine::Behaviour) { t.Field("customer", &CustomerAnimation::customer); }

}  // namespace game
