/*
 * Runs a repeating timer that asks the path for a customer whenever the shop and the till allow
 * it. The conditions are tested at each tick, so spawning pauses and resumes without restarting
 * the timer.
 */
#include "economy/CustomerSpawnLocation.h"

#include "core/Level.h"
#include "economy/CustomerPath.h"
#include "economy/GasStation.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void CustomerSpawnLocation::Start() {
    LevelCache* cache = Profile::instance().levelCache();
    // Read once: a later change of the interval takes effect at the next level load.
    const float interval = static_cast<float>(cache ? cache->customerSpawnInterval : 4);
    // A stored interval of zero or less falls back to 4 seconds.
    InvokeRepeating("Spawn", [this] { Spawn(); }, 0.0f, interval > 0.0f ? interval : 4.0f);
}

bool CustomerSpawnLocation::CanSpawn() const {
    LevelCache* cache = Profile::instance().levelCache();
    Level* level = Level::singleton.get();
    GasStation* station = level ? level->gasStation.get() : nullptr;
    Bank* bank = station ? station->bank.get() : nullptr;
    // A full till accepts no payment, so a customer sent now could walk through without paying.
    return cache && cache->isShopActivated && bank && !bank->IsFull();
}

void CustomerSpawnLocation::Spawn() {
    if (path && CanSpawn()) path->SpawnCustomer();
}

FORECOURT_TYPE(CustomerSpawnLocation, engine::Behaviour) {
    t.Field("path", &CustomerSpawnLocation::path);
    t.Method("Spawn", &CustomerSpawnLocation::Spawn);
}

}  // namespace game
