/*
 * Adds one thing to the shared build: a purchase, but not a restore, raises the level's count of
 * oil tanks built.
 */
#include "construction/TankBuildArea.h"

#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void TankBuildArea::Build(bool isLoadedFromCache) {
    BaseBuildArea::Build(isLoadedFromCache);
    if (!isLoadedFromCache)
        if (LevelCache* cache = Profile::instance().levelCache()) ++cache->statistics.oilTanksBuilt;
}

FORECOURT_TYPE(TankBuildArea, BaseBuildArea) {}

}  // namespace game
