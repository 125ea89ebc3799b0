/*
 * A repeating timer calls Spawn, which compares the fuel lanes and asks the best one to spawn a
 * vehicle. IsCandidate rules lanes out by queue length, built pumps and where the player stands;
 * among the rest the shortest queue wins.
 */
#include "traffic/VehicleSpawnLocation.h"

#include "core/GameManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/Player.h"
#include "traffic/VehiclePath.h"

namespace game {

void VehicleSpawnLocation::Start() {
    InvokeRepeating("Spawn", [this] { Spawn(); }, 0.0f, baseSpawnInterval);
}

bool VehicleSpawnLocation::IsCandidate(VehiclePath& path) const {
    // The queue limit is the active pump count plus 2, so a lane with 2 pumps accepts at a queue
    // of 3 and refuses at 4. The pump test is still needed, because a lane with none would have a
    // limit of 2.
    if (path.queueCount >= path.GetMaxQueueCount() || !path.HasActivePumps()) return false;
    // The player standing in a lane's fill-up area holds new vehicles back there, unless
    // there is nowhere else for them to go (no helipad, at most one lane).
    Player* player = Player::singleton.get();
    engine::GameObject* playerArea = player ? player->currentFillupArea.get() : nullptr;
    // The null test comes first so that a lane with no fill-up area does not match a player who is
    // in none.
    if (!playerArea || path.fillupArea.get() != playerArea) return true;
    GameManager* gm = GameManager::singleton.get();
    return !gm || (gm->GetAvailableHelipadSectorsWithPumps().empty() && gm->GetAvailableVehiclePathsWithPumps().size() <= 1);
}

void VehicleSpawnLocation::Spawn() {
    if (!canSpawn) return;
    VehiclePath* best = nullptr;
    for (const auto& entry : paths) {
        if (!entry) continue;
        auto* lane = dynamic_cast<VehiclePath*>(entry.get());
        if (!lane) {
            engine::Debug::LogError(gameObject().name() + ": spawn lane " + entry->gameObject().name() +
                                    " is not a fuel lane");
            continue;
        }
        // A lane takes part only after its initial vehicle has been spawned.
        if (!lane->hasSpawnedInitialVehicle || !IsCandidate(*lane)) continue;
        // The strict comparison lets the earlier lane win a tie: queues of 2, 1 and 1 choose the
        // second.
        if (!best || lane->queueCount < best->queueCount) best = lane;
    }
    if (best) best->SpawnVehicle();
}

FORECOURT_TYPE(VehicleSpawnLocation, BaseVehicleSpawnLocation) { t.Field("paths", &VehicleSpawnLocation::paths); }

}  // namespace game
