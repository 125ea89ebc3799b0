#include "traffic/WasherVehicleLocation.h"

#include "platform/reflect/TypeRegistry.h"
#include "traffic/Vehicle.h"
#include "traffic/Washer.h"

namespace game {

void WasherVehicleLocation::Awake() {
    if (renderer) renderer->SetEnabled(false);
}

void WasherVehicleLocation::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(engine::ETag::CenterSensor)) return;
    Vehicle* v = other.GetComponentInParent<Vehicle>();
    // A car already washed here keeps driving; only a new arrival takes the spot. A car
    // that cannot be washed would stand here for ever, so it drives through instead.
    if (!v || v->currentWasher || !v->washable) return;
    v->currentWasher = washer;
    if (Washer* w = washer.get()) w->isOccupied = true;
    isOccupied = true;
}

void WasherVehicleLocation::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(engine::ETag::CenterSensor)) return;
    if (Washer* w = washer.get()) w->isOccupied = false;
    isOccupied = false;
}

FORECOURT_TYPE(WasherVehicleLocation, engine::Behaviour) {
    t.Field("renderer", &WasherVehicleLocation::renderer).Doc("marker for level makers; hidden in play");
    t.Field("collider", &WasherVehicleLocation::collider);
    t.Field("washer", &WasherVehicleLocation::washer).Doc("the wash a car whose centre enters this trigger stops in");
}

}  // namespace game
