/*
 * Gives the customer window a static reference, which an instance takes on waking only if it is
 * empty.
 */
#pragma once
#include "ui/UIPanelWindow.h"

namespace game {

// The customer window.
class UICustomerUpgrades : public UIPanelWindow {
public:
    static inline engine::Ref<UICustomerUpgrades> singleton;
    void Awake() override {
        if (!singleton) singleton = this;
    }
};

}  // namespace game
