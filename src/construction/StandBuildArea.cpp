/*
 * Registers the stand's spot, which has no fields of its own.
 */
#include "construction/StandBuildArea.h"

#include "platform/reflect/TypeRegistry.h"

namespace game {

FORECOURT_TYPE(StandBuildArea, BaseBuildArea) {}

}  // namespace game
