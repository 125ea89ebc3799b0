#pragma once
#include "ui/UIPanelWindow.h"

namespace game {

class Bank;

// The bank window: its slots upgrade the bank whose pad opened it.
class UIBankUpgrades : public UIPanelWindow {
public:
    static inline engine::Ref<UIBankUpgrades> singleton;

    engine::Ref<Bank> bank;

    void Awake() override {
        if (!singleton) singleton = this;
    }
    void Open(Bank* b);
    void Close();
};

}  // namespace game
