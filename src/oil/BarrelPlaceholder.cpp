/*
 * Moves barrels through the air and runs a callback where they land. Spawn makes one from the
 * level's template with its destination set; the caller then adds a callback and may call
 * FireAtPoint to hand the motion to physics. FixedUpdate steers what was not fired, watches the
 * distance to the destination and ends the flight by destroying the object.
 */
#include "oil/BarrelPlaceholder.h"

#include "core/Level.h"
#include "economy/Ballistics.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

using engine::Vector3;

BarrelPlaceholder* BarrelPlaceholder::Spawn(const Vector3& at, const engine::Quaternion& rotation,
                                            engine::Transform& destination, float threshold) {
    Level* level = Level::singleton.get();
    if (!level || !level->barrelPlaceholder) return nullptr;
    BarrelPlaceholder* b = engine::Instantiate(*level->barrelPlaceholder, at, rotation);
    if (!b) return nullptr;
    b->gameObject().SetActive(true);
    b->destination = &destination;
    b->destinationThreshold = threshold;
    // Set here as well, so that a destination lost before the first FixedUpdate still counts as a
    // flight to clean up.
    b->flying_ = true;
    return b;
}

Vector3 BarrelPlaceholder::BallisticVelocity(const Vector3& point) const {
    return game::BallisticVelocity(transform().position(), point, angle);
}

void BarrelPlaceholder::FireAtPoint(const Vector3& point) {
    isFiredAt = true;
    if (!rigidbody) return;
    // A kinematic body is not moved by its velocity, so physics has to take over before the launch
    // speed is set.
    rigidbody->isKinematic = false;
    rigidbody->velocity = BallisticVelocity(point);
}

void BarrelPlaceholder::FixedUpdate() {
    engine::Transform* dest = destination.get();
    if (dest) flying_ = true;
    if (!flying_) return;  // a drop-off place stands still
    // The floor bills have: a barrel that lost its way (its destination gone, or an arc
    // that missed) is removed once below the ground, and its callback never runs.
    if (transform().position().y <= floorHeight) {
        engine::Object::Destroy(&gameObject());
        return;
    }
    if (!dest) {
        // No longer steered: a homing one is let fall, a launched one keeps falling.
        if (!isFiredAt && rigidbody) rigidbody->isKinematic = false;
        else if (!isFiredAt) engine::Object::Destroy(&gameObject());
        return;
    }
    const float dt = engine::Time::fixedDeltaTime;
    transform().SetRotation(engine::Quaternion::RotateTowards(transform().rotation(), dest->rotation(), turnSpeed * dt));
    if (Vector3::Distance(transform().position(), dest->position()) <= destinationThreshold) {
        // Callback and destination are cleared before the call, so the arrival runs once even if
        // the callback touches this barrel; destruction is asked for only after it returns.
        std::function<void(BarrelPlaceholder&)> cb = std::move(callback);
        callback = nullptr;
        destination = nullptr;
        if (cb) cb(*this);
        engine::Object::Destroy(&gameObject());
        return;
    }
    // At 8 units a second, a step of 0.02 s moves 0.16 units; MoveTowards does not overshoot the
    // destination.
    if (!isFiredAt) transform().SetPosition(Vector3::MoveTowards(transform().position(), dest->position(), homingSpeed * dt));
}

FORECOURT_TYPE(BarrelPlaceholder, engine::Behaviour) {
    t.Field("renderer", &BarrelPlaceholder::renderer);
    t.Field("rigidbody", &BarrelPlaceholder::rigidbody);
    t.Field("destinationThreshold", &BarrelPlaceholder::destinationThreshold).Unit("units");
    t.Field("angle", &BarrelPlaceholder::angle).Unit("degrees");
    t.Field("destination", &BarrelPlaceholder::destination);
    t.Field("isOwnedByAssistant", &BarrelPlaceholder::isOwnedByAssistant);
}

}  // namespace game
