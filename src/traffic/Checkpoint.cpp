#include "traffic/Checkpoint.h"

#include "platform/reflect/TypeRegistry.h"
#include "traffic/BaseVehicle.h"
#include "traffic/BaseVehiclePath.h"

namespace game {

void Checkpoint::Awake() { path = GetComponentInParent<BaseVehiclePath>(); }

void Checkpoint::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(engine::ETag::CenterSensor)) return;
    BaseVehicle* v = other.GetComponentInParent<BaseVehicle>();
    // Vehicles of other lanes crossing here are not ours to steer.
    if (v && path && v->path == path) v->checkpointIndex = index + 1;
}

FORECOURT_TYPE(Checkpoint, engine::Behaviour) { t.Field("renderer", &Checkpoint::renderer); }

}  // namespace game
