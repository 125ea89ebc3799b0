/*
 * A repeating timer tries to send one car per tick into a wash lane; a tick that finds the wash
 * inactive, spawning off, no game manager or no free lane passes without effect.
 */
#include "traffic/WasherVehicleSpawnLocation.h"

#include "core/GameManager.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/WasherVehiclePath.h"
#include "traffic/Washer.h"

namespace game {

void WasherVehicleSpawnLocation::Start() {
    // The zero delay puts the first attempt at the start instead of one interval later.
    InvokeRepeating("Spawn", [this] { Spawn(); }, 0.0f, baseSpawnInterval);
}

void WasherVehicleSpawnLocation::Spawn() {
    if (!Washer::IsActive() || !canSpawn) return;
    GameManager* gm = GameManager::singleton.get();
    if (!gm) return;
    std::vector<WasherVehiclePath*> lanes = gm->GetAvailableWasherPaths();
    if (!lanes.empty()) lanes.front()->SpawnVehicle();
}

FORECOURT_TYPE(WasherVehicleSpawnLocation, BaseVehicleSpawnLocation) {}

}  // namespace game
