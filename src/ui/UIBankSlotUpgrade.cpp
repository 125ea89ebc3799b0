/*
 * Runs one upgrade slot of the bank window, where type decides whether it deals in capacity or
 * charge amount and the linked bank supplies the level behind the price. Update refreshes the
 * slot's look every frame. BankPurchase either takes dollars and raises the bank at once, or
 * leaves the raise to the success callback of an ad.
 */
#include "ui/UIBankSlotUpgrade.h"

#include "core/GameManager.h"
#include "core/SoundManager.h"
#include "core/Vibration.h"
#include "economy/Bank.h"
#include "persistence/LevelCache.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/QuarnKit.h"
#include "ui/ChannelCalls.h"
#include "ui/UIBankUpgrades.h"

namespace game {

void UIBankSlotUpgrade::Awake() {
    // A slot placed inside its window needs no explicit link.
    if (!upgrades) upgrades = GetComponentInParent<UIBankUpgrades>();
}

Bank* UIBankSlotUpgrade::GetBank() const { return upgrades ? upgrades->bank.get() : nullptr; }

int UIBankSlotUpgrade::GetLevel() const {
    Bank* b = GetBank();
    if (!b) return 1;
    // The bank's own capacity or charge amount serves as the level; without a bank it is 1, which
    // makes the price the base cost.
    return type == EUpgradeType::BankCapacity ? b->capacity : b->chargeAmount;
}

// A base cost of 100 becomes 300 at level 3.
int UIBankSlotUpgrade::GetCost() const { return cost * GetLevel(); }

bool UIBankSlotUpgrade::ShouldTriggerAd() const {
    if (engine::QuarnKit::GetPlayerCohort() == CappedCohort) return false;
    int progress = GetUpgradeProgress();
    // Progress 2, 4 and 6 ask for an ad, while 0, 1 and 3 do not; the capped cohort has already
    // been ruled out above.
    return progress != 0 && progress % 2 == 0;
}

bool UIBankSlotUpgrade::IsUpgraded() const {
    Bank* b = GetBank();
    if (!b) return false;
    return type == EUpgradeType::BankCapacity ? !b->CanUpgradeCapacity() : !b->CanUpgradeChargeAmount();
}

bool UIBankSlotUpgrade::CanUpgrade() const {
    // An ad step takes no dollars, so the balance is not consulted, only whether a video is
    // available.
    if (ShouldTriggerAd()) return engine::QuarnKit::IsRewardedVideoAvailable();
    return Profile::instance().HasDollars(GetCost()) && !IsUpgraded();
}

void UIBankSlotUpgrade::Update() {
    LevelCache* cache = Cache();
    RefreshButton(cache && cache->IsUpgraded(type));
    if (checkmark) checkmark->SetActive(IsUpgraded());
    if (imageIcon && GameManager::singleton) imageIcon->sprite = GameManager::singleton->GetUpgradeIconByType(type);
    RefreshTexts();
    if (textHeader) textHeader->text = header;
}

void UIBankSlotUpgrade::BankPurchase(bool) {
    Bank* bank = GetBank();
    if (!bank) return;
    if (LevelCache* cache = Cache()) {
        cache->AddUpgrade(type);
        ++cache->statistics.totalUpgrades;
    }
    bool capacity = type == EUpgradeType::BankCapacity;
    if (ShouldTriggerAd()) {
        // The callback runs later, when this slot may be gone, so it captures the bank as a Ref
        // that it tests first and the kind of upgrade by value, and does not touch the slot.
        engine::Ref<Bank> target = bank;
        ChannelCalls::OnShowAd("box_mfzs", [target, capacity] {
            if (!target) return;
            if (capacity)
                target->UpgradeCapacity();
            else
                target->UpgradeChargeAmount();
            SoundManager::Play(&SoundManager::upgradeSound);
            Vibration::Success();
        });
        return;
    }
    ChannelCalls::OnShowAdPlaque("level_up");
    // GetCost reads the bank's current level, so the dollars are taken before the raise: at a base
    // cost of 100, going from level 2 to 3 costs 200, but charged afterwards it would cost 300.
    Profile::instance().RemoveDollars(GetCost());
    ChannelCalls::OnTjCustom("self_button", "click", capacity ? "capacity" : "charge amount");
    if (capacity)
        bank->UpgradeCapacity();
    else
        bank->UpgradeChargeAmount();
    SoundManager::Play(&SoundManager::upgradeSound);
    Vibration::Success();
}

FORECOURT_TYPE(UIBankSlotUpgrade, UIBaseSlotUpgrade) {
    t.Field("upgrades", &UIBankSlotUpgrade::upgrades);
    t.Method("BankPurchase", &UIBankSlotUpgrade::BankPurchase);
}

}  // namespace game
