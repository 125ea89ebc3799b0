/*
 * Passes the pad's open and close requests on to the customer upgrades window, doing nothing while
 * no such window exists.
 */
#include "construction/CustomerUpgradeArea.h"

#include "platform/reflect/TypeRegistry.h"
#include "ui/UICustomerUpgrades.h"

namespace game {

void CustomerUpgradeArea::OpenWindow() {
    if (UICustomerUpgrades* w = UICustomerUpgrades::singleton.get()) w->Open();
}

void CustomerUpgradeArea::CloseWindow() {
    if (UICustomerUpgrades* w = UICustomerUpgrades::singleton.get()) w->Close();
}

FORECOURT_TYPE(CustomerUpgradeArea, engine::Behaviour) {}

}  // namespace game
