/*
 * Completes the kiosk's spot and, for a fresh purchase only, adds confetti, the shop's camera tour
 * and the flag that marks the shop as active.
 */
#include "construction/ShopBuildArea.h"

#include "core/GameManager.h"
#include "core/Level.h"
#include "economy/GasStation.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/CameraTravelManager.h"

namespace game {

void ShopBuildArea::Build(bool isLoadedFromCache) {
    BaseBuildArea::Build(isLoadedFromCache);
    // The flag is kept in the level cache, so a restore leaves it alone.
    if (isLoadedFromCache) return;
    if (Level* level = Level::singleton.get(); level && level->gasStation) level->gasStation->TriggerConfetti();
    GameManager* gm = GameManager::singleton.get();
    // The tour manager is reached through the game manager; if either is missing the tour is
    // skipped, and the flag below is still set.
    if (CameraTravelManager* tours = gm ? gm->cameraTravelManager.get() : nullptr) tours->Trigger(ECameraTravelType::Shop);
    if (LevelCache* cache = Profile::instance().levelCache()) cache->isShopActivated = true;
}

void ShopBuildArea::SetAsArrowTarget() {
    if (moneyLocation) StoreArrowTarget(moneyLocation->position());
}

FORECOURT_TYPE(ShopBuildArea, BaseBuildArea) {}

}  // namespace game
