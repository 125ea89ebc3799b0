/*
 * Registers the customer window under its base window and adds no fields or methods.
 */
#include "ui/UICustomerUpgrades.h"

#include "platform/reflect/TypeRegistry.h"

namespace game {

FORECOURT_TYPE(UICustomerUpgrades, UIPanelWindow) {}

}  // namespace game
