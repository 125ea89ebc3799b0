#pragma once
#include "construction/WindowPadArea.h"

namespace game {

// The general upgrades window's pad.
class UpgradeArea : public WindowPadArea {
protected:
    ECameraTravelType Travel() const override { return ECameraTravelType::Upgrades; }
    void OpenWindow() override;
    void CloseWindow() override;
};

}  // namespace game
