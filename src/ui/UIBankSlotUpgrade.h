#pragma once
#include "ui/UIBaseSlotUpgrade.h"

namespace game {

class Bank;
class UIBankUpgrades;

// A slot of the bank window: raises the capacity or the charge amount of the window's bank.
class UIBankSlotUpgrade : public UIBaseSlotUpgrade {
public:
    engine::Ref<UIBankUpgrades> upgrades;

    void Awake() override;
    void Update() override;
    bool ShouldTriggerAd() const override;
    // The argument is kept for button bindings; the slot itself decides how it is paid.
    void BankPurchase(bool isTriggeredByAd);

    static constexpr const char* CappedCohort = "Counter RV Capped";

private:
    Bank* GetBank() const;
    int GetLevel() const;
    int GetCost() const override;
    bool CanUpgrade() const override;
    bool IsUpgraded() const;
    int GetUpgradeProgress() const { return GetLevel() - 1; }
};

}  // namespace game
