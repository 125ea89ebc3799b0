/*
 * Passes the pad's open and close requests on to the general upgrades window, if one exists at
 * that moment.
 */
#include "construction/UpgradeArea.h"

#include "platform/reflect/TypeRegistry.h"
#include "ui/UIUpgrades.h"

namespace game {

void UpgradeArea::OpenWindow() {
    if (UIUpgrades* w = UIUpgrades::singleton.get()) w->Open();
}

void UpgradeArea::CloseWindow() {
    if (UIUpgrades* w = UIUpgrades::singleton.get()) w->Close();
}

FORECOURT_TYPE(UpgradeArea, engine::Behaviour) {}

}  // namespace game
