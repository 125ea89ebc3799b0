/*
 * Moves a customer toward its current checkpoint in fixed steps. Arriving does not advance the
 * index; the checkpoint's own trigger does that.
 */
#include "economy/CustomerController.h"

#include "economy/Customer.h"
#include "economy/CustomerCheckpoint.h"
#include "economy/CustomerPath.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

using engine::Vector3;

void CustomerController::FixedUpdate() {
    Customer* c = customer.get();
    CustomerPath* path = c ? c->path.get() : nullptr;
    // An index equal to the list size means the last checkpoint has been crossed, and the customer
    // is no longer moved.
    if (!path || c->checkpointIndex < 0 || c->checkpointIndex >= static_cast<int>(path->checkpoints.size())) return;
    CustomerCheckpoint* target = path->checkpoints[static_cast<size_t>(c->checkpointIndex)].get();
    if (!target) return;
    const float dt = engine::Time::fixedDeltaTime;
    engine::Transform& t = c->transform();
    const Vector3 goal = target->transform().position();
    t.SetPosition(Vector3::MoveTowards(t.position(), goal, movementSpeed * dt));
    Vector3 flat = goal - t.position();
    // Dropping the height keeps the customer upright on slopes. Within 0.0001 units of the goal
    // there is no usable direction, so the rotation is left alone.
    flat.y = 0.0f;
    if (flat.sqrMagnitude() > 1e-8f)
        t.SetRotation(engine::Quaternion::Slerp(t.rotation(), engine::Quaternion::LookRotation(flat), 5.0f * dt));
    c->state = ECustomerState::Walking;
}

FORECOURT_TYPE(CustomerController, engine::Behaviour) {
    t.Field("customer", &CustomerController::customer);
    t.Field("movementSpeed", &CustomerController::movementSpeed).Unit("units/s");
}

}  // namespace game
