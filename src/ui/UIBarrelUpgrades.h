/*
 * Gives the barrel window a static reference, which an instance takes on waking only if it is
 * empty.
 */
#pragma once
#include "ui/UIPanelWindow.h"

namespace game {

// The barrel window.
class UIBarrelUpgrades : public UIPanelWindow {
public:
    static inline engine::Ref<UIBarrelUpgrades> singleton;
    void Awake() override {
        if (!singleton) singleton = this;
    }
};

}  // namespace game
