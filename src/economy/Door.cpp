/*
 * Turns the door a limited angle per fixed step toward the open pose or the rotation recorded in
 * Awake.
 */
#include "economy/Door.h"

#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void Door::Awake() { startingRotation = transform().rotation(); }

void Door::FixedUpdate() {
    // The target is chosen anew each step, so a change of isOpened in mid-swing reverses the door
    // from its current angle. A 90 degree swing takes about 0.82 seconds.
    const engine::Quaternion target = isOpened && openLocation ? openLocation->rotation() : startingRotation;
    transform().SetRotation(
        engine::Quaternion::RotateTowards(transform().rotation(), target, degreesPerSecond * engine::Time::fixedDeltaTime));
}

FORECOURT_TYPE(Door, engine::Behaviour) {
    t.Field("openLocation", &Door::openLocation).Doc("its rotation is the open pose");
    t.Field("isOpened", &Door::isOpened);
}

}  // namespace game
