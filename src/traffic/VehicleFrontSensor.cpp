/*
 * Trigger events keep a list of what stands ahead of a vehicle, and the queries read that list
 * whenever the vehicle asks whether it may move. The same events write the current fill-up area
 * straight into the vehicle. Enter and exit must use the same test for what blocks, or entries
 * would be left behind.
 */
#include "traffic/VehicleFrontSensor.h"

#include <algorithm>

#include "platform/reflect/TypeRegistry.h"
#include "traffic/BaseVehicle.h"

namespace game {

// The collider may sit on a child object, so the search goes up to the owning vehicle. With no
// vehicle set nothing counts as its own body.
bool VehicleFrontSensor::IsOwnBody(const engine::Collider& other) const {
    return vehicle && other.GetComponentInParent<BaseVehicle>() == vehicle.get();
}

void VehicleFrontSensor::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& go = other.gameObject();
    if (other.CompareTag(engine::ETag::FillupArea) && vehicle) vehicle->currentFillupArea = &go;
    bool blocks = other.CompareTag(engine::ETag::Player) || (other.CompareTag(engine::ETag::Vehicle) && !IsOwnBody(other));
    if (!blocks) return;
    // An object is listed once however often it enters, so a single removal is enough.
    if (std::none_of(obstacles.begin(), obstacles.end(), [&](const auto& o) { return o.get() == &go; }))
        obstacles.push_back(&go);
}

void VehicleFrontSensor::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(engine::ETag::FillupArea) && vehicle) vehicle->currentFillupArea = nullptr;
    bool blocks = other.CompareTag(engine::ETag::Player) || (other.CompareTag(engine::ETag::Vehicle) && !IsOwnBody(other));
    if (!blocks) return;
    engine::GameObject* go = &other.gameObject();
    std::erase_if(obstacles, [&](const auto& o) { return o.raw() == go; });
}

// The player counts here too, since both kinds of obstacle share the list.
bool VehicleFrontSensor::HasObstaclesInFront() const {
    return std::any_of(obstacles.begin(), obstacles.end(), [](const auto& o) { return static_cast<bool>(o); });
}

bool VehicleFrontSensor::IsPlayerAsObstacle() const {
    return std::any_of(obstacles.begin(), obstacles.end(),
                       [](const auto& o) { return o && o->CompareTag(engine::ETag::Player); });
}

void VehicleFrontSensor::LateUpdate() {
    if (!blockedMarker) return;
    // The marker is switched only when the answer changes, not on every frame.
    const bool blocked = IsPlayerAsObstacle();
    if (blockedMarker->activeSelf() != blocked) blockedMarker->SetActive(blocked);
}

FORECOURT_TYPE(VehicleFrontSensor, engine::Behaviour) {
    t.Field("vehicle", &VehicleFrontSensor::vehicle);
    t.Field("blockedMarker", &VehicleFrontSensor::blockedMarker);
}

}  // namespace game
