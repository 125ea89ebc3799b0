/*
 * Registers the barrel window under its base window and adds no fields or methods.
 */
#include "ui/UIBarrelUpgrades.h"

#include "platform/reflect/TypeRegistry.h"

namespace game {

FORECOURT_TYPE(UIBarrelUpgrades, UIPanelWindow) {}

}  // namespace game
