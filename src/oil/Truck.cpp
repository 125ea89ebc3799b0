/*
 * Throws barrels from the truck onto the pile in timed batches. Start repeats SpawnBarrels, which
 * delays each ThrowBarrel through the After coroutine; every throw then asks for its own place,
 * reserves it and fills it when the barrel lands.
 */
#include "oil/Truck.h"

#include "core/GameManager.h"
#include "core/Level.h"
#include "oil/Barrel.h"
#include "oil/BarrelPlaceholder.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

namespace {

// fn is taken by value because the coroutine outlives the call and needs its own copy after the
// wait.
engine::Coroutine After(float seconds, std::function<void()> fn) {
    co_await engine::WaitForSeconds{seconds};
    fn();
}

}  // namespace

void Truck::Start() {
    InvokeRepeating("SpawnBarrels", [this] { SpawnBarrels(); }, barrelSpawnInterval, barrelSpawnInterval);
}

void Truck::SpawnBarrels() {
    LevelCache* cache = Profile::instance().levelCache();
    const int count = cache ? cache->barrelUnloadSpeed : 1;
    // An unload speed of 3 throws at 0, 0.3 and 0.6 s.
    for (int i = 0; i < count; ++i) StartCoroutine(After(static_cast<float>(i) * throwSpacing, [this] { ThrowBarrel(); }));
}

void Truck::ThrowBarrel() {
    Level* level = Level::singleton.get();
    GameManager* gm = GameManager::singleton.get();
    if (!level || !gm || !level->CanFillupContainers()) return;
    Barrel* place = gm->GetReplaceableBarrel();
    if (!place) return;
    engine::Transform* from = barrelSpawnLocation ? barrelSpawnLocation.get() : &transform();
    // Marks the place as taken while its barrel is in the air; landing clears the mark and makes
    // the place active.
    place->isReserved = true;
    BarrelPlaceholder* flight = BarrelPlaceholder::Spawn(from->position(), from->rotation(), place->transform(), 1.0f);
    if (!flight) return;
    engine::Ref<Barrel> target(place);
    flight->callback = [target](BarrelPlaceholder&) {
        Barrel* b = target.get();
        if (!b) return;
        b->isActive = true;
        b->isReserved = false;
        if (b->collider) b->collider->SetEnabled(true);
    };
    flight->FireAtPoint(place->transform().position());
}

FORECOURT_TYPE(Truck, engine::Behaviour) {
    t.Field("barrelSpawnInterval", &Truck::barrelSpawnInterval).Unit("s");
    t.Field("barrelSpawnLocation", &Truck::barrelSpawnLocation);
}

}  // namespace game
