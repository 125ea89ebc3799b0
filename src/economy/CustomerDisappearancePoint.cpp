/*
 * Ends a customer's walk by returning it to the pool of the path that spawned it and hiding it,
 * ready for SpawnCustomer to pick again. A customer without a path is only hidden.
 */
#include "economy/CustomerDisappearancePoint.h"

#include "economy/Customer.h"
#include "economy/CustomerPath.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void CustomerDisappearancePoint::OnTriggerEnter(engine::Collider& other) {
    Customer* c = other.gameObject().GetComponentInParent<Customer>();
    if (!c) return;
    if (CustomerPath* path = c->path.get()) path->objectPool.push_back(&c->gameObject());
    c->gameObject().SetActive(false);
}

FORECOURT_TYPE(CustomerDisappearancePoint, engine::Behaviour) {}

}  // namespace game
