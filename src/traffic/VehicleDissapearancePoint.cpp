/*
 * Destroys the whole road vehicle once its centre sensor enters the trigger; its other colliders
 * are ignored, so it does not vanish as soon as its nose arrives.
 */
#include "traffic/VehicleDissapearancePoint.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/Vehicle.h"

namespace game {

void VehicleDissapearancePoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(engine::ETag::CenterSensor)) return;
    if (Vehicle* v = other.GetComponentInParent<Vehicle>()) Destroy(&v->gameObject());
}

FORECOURT_TYPE(VehicleDissapearancePoint, engine::Behaviour) {}

}  // namespace game
