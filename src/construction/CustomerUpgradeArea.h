/*
 * Ties the shared window pad to the customer upgrades window and to that window's own camera tour.
 */
#pragma once
#include "construction/WindowPadArea.h"

namespace game {

// The customer window's pad.
class CustomerUpgradeArea : public WindowPadArea {
protected:
    ECameraTravelType Travel() const override { return ECameraTravelType::CustomerUpgrades; }
    void OpenWindow() override;
    void CloseWindow() override;
};

}  // namespace game
