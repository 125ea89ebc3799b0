#pragma once
#include <string>
#include <vector>

#include "core/Enums.h"
#include "platform/core/Behaviour.h"

namespace game {

class BaseVehicle;
class BaseVehicleSpawnLocation;
class Checkpoint;

// A lane of checkpoints that spawns its own vehicles and counts how many of them have not
// yet left its queue. Regular templates rotate: each is used once before any repeats.
class BaseVehiclePath : public engine::Behaviour {
public:
    EVehicleType vehicleType = EVehicleType::Regular;
    engine::Ref<BaseVehicleSpawnLocation> spawnLocation;
    engine::Ref<engine::Transform> initialSpawnLocation;  // where the lane's first vehicle appears
    engine::Ref<Checkpoint> initialSpawnCheckpoint;  // the first vehicle heads for the one after it
    std::vector<std::string> spawnHistory;  // template names since the last reset
    bool hasSpawnedInitialVehicle = false;
    std::vector<engine::Ref<Checkpoint>> checkpoints;  // in hierarchy order, when created
    int queueCount = 0;
    bool isQueuedVipVehicle = false;

    void Awake() override;

    BaseVehicle* SpawnVehicle();
    // Sends the lane's very first vehicle (a built pump does this); later calls do nothing.
    void SpawnInitialVehicle();
    void AddToQueue() { ++queueCount; }
    void RemoveFromQueue() {
        if (queueCount > 0) --queueCount;
    }
    static bool SortByQueueCount(const BaseVehiclePath* a, const BaseVehiclePath* b) {
        return a->queueCount < b->queueCount;
    }
    bool ShouldSpawnVip() const { return RollVip(isQueuedVipVehicle); }
    // The VIP rule lanes and helipads share: always during rush hour, else when queued or by
    // the level's VIP chance.
    static bool RollVip(bool queued);
    // The level's templates of a type: every VIP one, or the regular ones not yet in
    // `history`, starting a new round (and clearing it) once all have had their turn.
    // Into `out`, cleared first: a spawner keeps the list for its memory.
    static void TemplatesOfType(EVehicleType type, bool vip, std::vector<std::string>& history, std::vector<BaseVehicle*>& out);
    // Templates to pick from for one spawn, into `out` (cleared first).
    void GetVehicles(std::vector<BaseVehicle*>& out);

private:
    bool SpawnsForWasher() const;
};

}  // namespace game
