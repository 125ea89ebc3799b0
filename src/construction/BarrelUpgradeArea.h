/*
 * Fills in WindowPadArea's hooks for the barrel window and names the camera travel that belongs to
 * it.
 */
#pragma once
#include "construction/WindowPadArea.h"

namespace game {

// The barrel window's pad.
class BarrelUpgradeArea : public WindowPadArea {
protected:
    ECameraTravelType Travel() const override { return ECameraTravelType::BarrelUpgrades; }
    void OpenWindow() override;
    void CloseWindow() override;
};

}  // namespace game
