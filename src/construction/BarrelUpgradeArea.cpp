/*
 * Ties the barrel pad's open and close hooks to the one barrel window, doing nothing while that
 * window does not exist.
 */
#include "construction/BarrelUpgradeArea.h"

#include "platform/reflect/TypeRegistry.h"
#include "ui/UIBarrelUpgrades.h"

namespace game {

void BarrelUpgradeArea::OpenWindow() {
    if (UIBarrelUpgrades* w = UIBarrelUpgrades::singleton.get()) w->Open();
}

void BarrelUpgradeArea::CloseWindow() {
    if (UIBarrelUpgrades* w = UIBarrelUpgrades::singleton.get()) w->Close();
}

FORECOURT_TYPE(BarrelUpgradeArea, engine::Behaviour) {}

}  // namespace game
