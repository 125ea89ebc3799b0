/*
 * A repeating timer set up in Start calls Spawn, and each tick either puts one helicopter above
 * the pad or does nothing. The VIP flag and the spawn history steer which templates may be drawn,
 * and both change only after a copy has been made. Storing that copy in currentHelicopter blocks
 * later ticks for as long as the reference holds.
 */
#include "traffic/Helipad.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Level.h"
#include "fuel/Pump.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/BaseVehiclePath.h"
#include "traffic/Helicopter.h"

namespace game {

void Helipad::Start() {
    InvokeRepeating("Spawn", [this] { Spawn(); }, 0.0f, baseSpawnInterval);
}

// An unset pump counts as inactive, so callers need no null check of their own.
bool Helipad::HasActivePump() const { return pump && pump->gameObject().activeInHierarchy(); }

void Helipad::Spawn() {
    GameManager* gm = GameManager::singleton.get();
    // Any unmet condition just skips this tick; the timer keeps running, so the next one tries
    // again.
    if (!gm || gm->oilAmount <= 0 || !HasActivePump() || currentHelicopter || !spawnLocation) return;
    static std::vector<BaseVehicle*> templates;  // kept for its memory; read before the copy wakes
    BaseVehiclePath::TemplatesOfType(EVehicleType::Helicopter, BaseVehiclePath::RollVip(isQueuedVipVehicle), spawnHistory, templates);
    if (templates.empty()) return;
    BaseVehicle* chosen = templates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(templates.size())))];
    auto* helicopter = dynamic_cast<Helicopter*>(chosen);
    if (!helicopter) {
        engine::Debug::LogError(gameObject().name() + ": helicopter template " + chosen->gameObject().name() +
                                " is not a Helicopter");
        return;
    }
    Helicopter* h = engine::Instantiate(*helicopter, spawnLocation->position(), spawnLocation->rotation());
    if (!h) return;
    // The copy gets its pad and its fill level here, with both fill values equal so that it begins
    // with nothing added.
    h->helipad = this;
    Level* level = Level::singleton.get();
    h->startingFillable = h->currentFillable = level ? level->startingFillAmount : 0.0f;

    // Cleared only now, so a queued VIP request outlives ticks that returned early.
    isQueuedVipVehicle = false;
    // The template's name is recorded rather than the copy's, and only once, so the history stays
    // a list of distinct names.
    const std::string& name = chosen->gameObject().name();
    if (std::find(spawnHistory.begin(), spawnHistory.end(), name) == spawnHistory.end()) spawnHistory.push_back(name);
    currentHelicopter = h;
}

FORECOURT_TYPE(Helipad, engine::Behaviour) {
    t.Field("baseSpawnInterval", &Helipad::baseSpawnInterval).Unit("s");
    t.Field("pump", &Helipad::pump);
    t.Field("spawnLocation", &Helipad::spawnLocation);
    t.Method("Spawn", &Helipad::Spawn);
}

}  // namespace game
