/*
 * Advances a customer along its path when it enters this trigger. The index comes from
 * CustomerPath, which numbers its checkpoints in list order; after the last one it equals the list
 * size, which stops CustomerController.
 */
#include "economy/CustomerCheckpoint.h"

#include "economy/Customer.h"
#include "economy/CustomerPath.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void CustomerCheckpoint::Awake() { path = GetComponentInParent<CustomerPath>(); }

void CustomerCheckpoint::OnTriggerEnter(engine::Collider& other) {
    if (Customer* c = other.gameObject().GetComponentInParent<Customer>()) c->checkpointIndex = index + 1;
}

FORECOURT_TYPE(CustomerCheckpoint, engine::Behaviour) {
    t.Field("renderer", &CustomerCheckpoint::renderer);
}

}  // namespace game
