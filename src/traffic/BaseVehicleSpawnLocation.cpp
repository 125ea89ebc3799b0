#include "traffic/BaseVehicleSpawnLocation.h"

#include "platform/reflect/TypeRegistry.h"

namespace game {

// The last report wins: two vehicles crossing the spot can leave it open early.
void BaseVehicleSpawnLocation::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(engine::ETag::Vehicle)) canSpawn = false;
}

void BaseVehicleSpawnLocation::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(engine::ETag::Vehicle)) canSpawn = true;
}

FORECOURT_TYPE(BaseVehicleSpawnLocation, engine::Behaviour) {
    t.Field("baseSpawnInterval", &BaseVehicleSpawnLocation::baseSpawnInterval).Unit("s");
}

}  // namespace game
