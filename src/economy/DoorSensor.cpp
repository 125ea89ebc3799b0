/*
 * Mirrors customer contact into the linked door's isOpened flag: a collider whose object has a
 * Customer sets it on entry and clears it on exit, and other colliders are ignored.
 */
#include "economy/DoorSensor.h"

#include "economy/Customer.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void DoorSensor::OnTriggerEnter(engine::Collider& other) {
    if (door && other.gameObject().GetComponent<Customer>()) door->isOpened = true;
}

void DoorSensor::OnTriggerExit(engine::Collider& other) {
    if (door && other.gameObject().GetComponent<Customer>()) door->isOpened = false;
}

FORECOURT_TYPE(DoorSensor, engine::Behaviour) { t.Field("door", &DoorSensor::door); }

}  // namespace game
