/*
 * Numbers a lane's checkpoints and creates its vehicles. A spawn decides on VIP or regular,
 * gathers matching templates, copies a random one, ties the copy to the lane and counts it in the
 * queue. The chosen template's name goes into spawnHistory, which the next gathering reads to hold
 * back regular templates already used. The lane's first vehicle takes its own start place and
 * checkpoint.
 */
#include "traffic/BaseVehiclePath.h"

#include <algorithm>

#include "core/Level.h"
#include "core/Utils.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/BaseVehicleSpawnLocation.h"
#include "traffic/Checkpoint.h"
#include "traffic/Vehicle.h"

namespace game {

void BaseVehiclePath::Awake() {
    checkpoints.clear();
    int i = 0;
    for (Checkpoint* c : GetComponentsInChildren<Checkpoint>(true)) {
        // The index equals the position in the list, which lets a checkpoint send a vehicle on
        // with index + 1.
        c->index = i++;
        if (c->renderer) c->renderer->SetEnabled(false);
        checkpoints.push_back(c);
    }
}

bool BaseVehiclePath::SpawnsForWasher() const { return spawnLocation && spawnLocation->IsWasherSpawnLocation(); }

bool BaseVehiclePath::RollVip(bool queued) {
    Level* level = Level::singleton.get();
    if (level && level->isRushHour) return true;
    int r = Utils::GetRandomChance();
    // The comparison is strict: a chance of 30 wins against a roll of 29 but not against 30.
    // Without a level only a queued VIP passes.
    return queued || (level && level->GetVipVehicleSpawnChance() > static_cast<float>(r));
}

void BaseVehiclePath::TemplatesOfType(EVehicleType type, bool vip, std::vector<std::string>& history, std::vector<BaseVehicle*>& out) {
    out.clear();
    Level* level = Level::singleton.get();
    if (!level) return;
    auto collect = [&](auto&& keep) {
        for (const auto& t : level->vehicles)
            if (t && t->type == type && t->isVip == vip && keep(*t)) out.push_back(t.get());
    };
    if (vip) {
        collect([](BaseVehicle&) { return true; });
        return;
    }
    // With templates A and B and a history holding A, only B is offered. Once both are in the
    // history this pass finds nothing, and the fallback below offers both again.
    collect([&](BaseVehicle& t) { return std::find(history.begin(), history.end(), t.gameObject().name()) == history.end(); });
    if (out.empty()) {
        // Every regular template has had its turn: start a new round.
        history.clear();
        collect([](BaseVehicle&) { return true; });
    }
}

void BaseVehiclePath::GetVehicles(std::vector<BaseVehicle*>& out) {
    out.clear();
    Level* level = Level::singleton.get();
    if (!level) return;
    bool vip = ShouldSpawnVip();
    if (!SpawnsForWasher()) return TemplatesOfType(vehicleType, vip, spawnHistory, out);
    for (const auto& t : level->vehicles) {
        auto* road = dynamic_cast<Vehicle*>(t.get());
        // Washer lanes ignore vehicleType and the history: any washable road vehicle of the right
        // VIP kind qualifies, repeats included.
        if (road && road->canWash && t->isVip == vip) out.push_back(t.get());
    }
}

BaseVehicle* BaseVehiclePath::SpawnVehicle() {
    // Kept for its memory; read only before the copy's hooks could spawn again.
    static std::vector<BaseVehicle*> templates;
    GetVehicles(templates);
    if (templates.empty()) return nullptr;
    // Relies on Range leaving out its upper bound, because the result is used as an index.
    BaseVehicle* chosen = templates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(templates.size())))];

    engine::Transform* place = nullptr;
    // If the initial location is not set, the spawn fails and the flag stays false, so later calls
    // keep taking this branch instead of the regular spawn point.
    if (!hasSpawnedInitialVehicle) place = initialSpawnLocation.get();
    else if (spawnLocation) place = &spawnLocation->transform();
    if (!place) return nullptr;

    BaseVehicle* v = engine::Instantiate(*chosen, place->position(), place->rotation());
    if (!v) return nullptr;
    // Without this link FollowPath does not move the vehicle, and the lane's checkpoints ignore
    // it.
    v->path = this;
    if (auto* road = dynamic_cast<Vehicle*>(v)) road->isWashable = SpawnsForWasher();
    Level* level = Level::singleton.get();
    v->startingFillable = v->currentFillable = level ? level->startingFillAmount : 0.0f;
    // Must run before the flag is set below. A start checkpoint with index 2 makes the vehicle
    // head for 3; without one it heads for 0.
    if (!hasSpawnedInitialVehicle) v->checkpointIndex = initialSpawnCheckpoint ? initialSpawnCheckpoint->index + 1 : 0;

    // From here on the spawn has succeeded. Earlier returns leave the queue count, the queued VIP
    // and the history of used names without this vehicle's entry.
    hasSpawnedInitialVehicle = true;
    AddToQueue();
    isQueuedVipVehicle = false;
    const std::string& name = chosen->gameObject().name();
    if (std::find(spawnHistory.begin(), spawnHistory.end(), name) == spawnHistory.end()) spawnHistory.push_back(name);
    return v;
}

void BaseVehiclePath::SpawnInitialVehicle() {
    if (!hasSpawnedInitialVehicle) SpawnVehicle();
}

FORECOURT_TYPE(BaseVehiclePath, engine::Behaviour) {
    t.Method("SpawnInitialVehicle", &BaseVehiclePath::SpawnInitialVehicle);
    t.Field("vehicleType", &BaseVehiclePath::vehicleType);
    t.Field("spawnLocation", &BaseVehiclePath::spawnLocation);
    t.Field("initialSpawnLocation", &BaseVehiclePath::initialSpawnLocation);
    t.Field("initialSpawnCheckpoint", &BaseVehiclePath::initialSpawnCheckpoint);
}

}  // namespace game
