/*
 * Adds the pump's own effects to the shared build steps, on a purchase and on a restore alike.
 */
#include "construction/BuildArea.h"

#include "fuel/Pump.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/VehiclePath.h"

namespace game {

void BuildArea::Build(bool isLoadedFromCache) {
    BaseBuildArea::Build(isLoadedFromCache);
    if (rope) rope->SetActive(true);
    // A lane whose first car has already come is left alone, so a second pump on it adds none.
    if (pump && pump->path && !pump->path->hasSpawnedInitialVehicle) pump->path->SpawnInitialVehicle();
    if (!isLoadedFromCache)
        if (LevelCache* cache = Profile::instance().levelCache()) ++cache->statistics.gasKiosksBuilt;
}

FORECOURT_TYPE(BuildArea, BaseBuildArea) {
    t.Field("pump", &BuildArea::pump);
    t.Field("rope", &BuildArea::rope);
}

}  // namespace game
