/*
 * Buys upgrades through the slots and checks what a purchase costs, whether it is paid in cash or
 * by watching a video, and what it changes. Slots are built by the fixture and record progress in
 * the profile's level cache, which the slots of a test share. A slot refreshes its button, price
 * and checkmark in a frame, so tests step one before reading them, and one after a purchase that a
 * video may have to answer. Bank slots follow a price rule of their own and upgrade the bank their
 * window was opened with.
 */
#include <gtest/gtest.h>

#include "economy/Bank.h"
#include "game/ui/UpgradeFixture.h"
#include "monetization/AdManager.h"
#include "ui/UIBankSlotUpgrade.h"
#include "ui/UIBankUpgrades.h"
#include "ui/UIOffer.h"
#include "ui/UIUpgrades.h"

namespace game::fixtures {
namespace {

class UpgradeSlotTest : public UpgradeFixture {};

// Eleven purchases of a three-level upgrade: what each costs, which ones are watched, and
// that only the paid ones ask for an interstitial.
TEST_F(UpgradeSlotTest, ThreeLevelUpgradeSellsForItsPricesWithEveryOtherLaterOneWatched) {
    profile().dollars = 100000;
    AdManager* ads = engine::GameObject::Create("Ads")->AddComponent<AdManager>();
    UISlotUpgrade* slot = MakeSlot(EUpgradeType::GasQuality, 100);
    const int prices[] = {100, 100, 200, 300, 400, 500, 599, 699, 799, 899, 999};
    // Purchases 3, 5, 7 and 9, counted from 0, are watched. The other seven cost 3197 together, so
    // 100000 is ample and a lack of cash never decides the outcome.
    const bool watched[] = {false, false, false, true, false, true, false, true, false, true, false};
    for (int i = 0; i < 11; ++i) {
        Frame();
        SCOPED_TRACE(i);
        EXPECT_EQ(slot->GetCost(), prices[i]);
        EXPECT_EQ(slot->ShouldTriggerAd(), watched[i]);
        EXPECT_EQ(slot->buttonAd->activeSelf(), watched[i]);
        EXPECT_EQ(slot->buttonCurrency->activeSelf(), !watched[i]);
        EXPECT_EQ(slot->textCost->text, std::to_string(prices[i]));
        EXPECT_FALSE(slot->checkmark->activeSelf());
        int before = profile().dollars;
        ads->isScheduledInterstialAd = false;
        slot->OnPurchase();
        Frame();  // a video answers between frames
        EXPECT_EQ(before - profile().dollars, watched[i] ? 0 : prices[i]);
        EXPECT_EQ(ads->isScheduledInterstialAd, !watched[i]);
    }
    Frame();
    EXPECT_TRUE(cache().IsUpgraded(EUpgradeType::GasQuality));
    EXPECT_TRUE(slot->checkmark->activeSelf());
    EXPECT_FALSE(slot->button->gameObject().activeSelf());
    // Watched and paid purchases both count: eleven steps in the level and in the statistics.
    EXPECT_EQ(cache().gasQuality, 11);
    EXPECT_EQ(cache().statistics.totalUpgrades, 11);
}

TEST_F(UpgradeSlotTest, PaidSlotIsNotInteractableWithoutThePrice) {
    profile().dollars = 99;
    UISlotUpgrade* slot = MakeSlot(EUpgradeType::VipTips, 100);
    Frame();
    EXPECT_FALSE(slot->button->interactable);
    profile().dollars = 100;
    Frame();
    EXPECT_TRUE(slot->button->interactable);
}

TEST_F(UpgradeSlotTest, EffectsOfLevelWideUpgrades) {
    struct Case {
        EUpgradeType type;
        std::function<float(LevelCache&)> read;
        float gain;
    };
    // AssistantSpeed reads the sum of both assistant speeds, so its gain of 1 is the two raises
    // together. The container is read through its getter and grows by 10.
    const Case cases[] = {
        {EUpgradeType::AssistantSpeed, [](LevelCache& c) { return c.pumpAssistantSpeed + c.oilAssistantSpeed; }, 1.0f},
        {EUpgradeType::OilContainerSize, [](LevelCache& c) { return float(c.GetOilContainerMaxAmount()); }, 10.0f},
        {EUpgradeType::VipPopularity, [](LevelCache& c) { return float(c.vipPopularity); }, 1.0f},
        {EUpgradeType::Capacity, [](LevelCache& c) { return float(c.maxPlayerBackpackSize); }, 1.0f},
        {EUpgradeType::AssistantCapacity, [](LevelCache& c) { return float(c.maxAssistantBackpackSize); }, 1.0f},
        {EUpgradeType::BarrelSpawnSpeed, [](LevelCache& c) { return float(c.barrelUnloadSpeed); }, 1.0f},
    };
    profile().dollars = 1000;
    for (const Case& c : cases) {
        UISlotUpgrade* slot = MakeSlot(c.type, 100);
        float before = c.read(cache());
        slot->OnPurchase();
        EXPECT_FLOAT_EQ(c.read(cache()) - before, c.gain) << static_cast<int>(c.type);
    }
    EXPECT_EQ(profile().dollars, 400);
}

TEST_F(UpgradeSlotTest, ScooterSlotIsCompleteWhenTheScooterIsOwned) {
    profile().hasEquippedScooter = true;
    UISlotUpgrade* slot = MakeSlot(EUpgradeType::Scooter, 500);
    Frame();
    EXPECT_TRUE(slot->checkmark->activeSelf());
    EXPECT_FALSE(slot->button->gameObject().activeSelf());
}

class BankSlotTest : public UpgradeFixture {
protected:
    UIBankSlotUpgrade* MakeBankSlot(EUpgradeType type) {
        bank = engine::GameObject::Create("Bank")->AddComponent<Bank>();
        window = engine::GameObject::Create("BankWindow")->AddComponent<UIBankUpgrades>();
        window->panel = Child(&window->gameObject(), "Panel");
        UIBankSlotUpgrade* slot = MakeSlot<UIBankSlotUpgrade>(type, 100, window->panel.get());
        slot->upgrades = window;
        // Opened last, when the slot has its window: Open hands over the bank that the slot's
        // purchases go to. A second call in one test replaces both members with new objects.
        window->Open(bank);
        return slot;
    }
    Bank* bank = nullptr;
    UIBankUpgrades* window = nullptr;
};

// Capacity levels 1, 2 and 3 sell for cost, twice the cost and a video; level 4 is the end.
TEST_F(BankSlotTest, CapacityPricesThenVideoThenCheckmark) {
    struct Case {
        const char* cohort;
        bool thirdWatched;
    };
    // Both cohorts pay 100 and 200. In the default one the third step is a video and 700 remain;
    // in the capped one it costs 300 and 400 remain.
    for (Case c : {Case{"Default", true}, Case{UIBankSlotUpgrade::CappedCohort, false}}) {
        SCOPED_TRACE(c.cohort);
        SetCohort(c.cohort);
        profile().dollars = 1000;
        UIBankSlotUpgrade* slot = MakeBankSlot(EUpgradeType::BankCapacity);
        const int prices[] = {100, 200, 300};
        for (int i = 0; i < 3; ++i) {
            Frame();
            bool watched = i == 2 && c.thirdWatched;
            EXPECT_EQ(slot->ShouldTriggerAd(), watched) << i;
            EXPECT_EQ(slot->textCost->text, std::to_string(prices[i]));
            int before = profile().dollars;
            slot->BankPurchase(false);
            Frame();
            EXPECT_EQ(before - profile().dollars, watched ? 0 : prices[i]) << i;
            // A new bank starts at 1, so the purchase with i = 0 gives 2 and the last gives 4.
            EXPECT_EQ(bank->capacity, i + 2);
        }
        Frame();
        EXPECT_TRUE(slot->checkmark->activeSelf());
        // The bank is new in the next pass but the cache isn't; without this the second cohort
        // would start with the upgrade already complete.
        cache().upgrades.clear();
    }
}

TEST_F(BankSlotTest, CappedCohortStillWatchesOnGeneralSlots) {
    // The cap belongs to bank slots: with progress stored at 0.9 a general slot asks for a video
    // in this cohort too.
    SetCohort(UIBankSlotUpgrade::CappedCohort);
    cache().upgrades.push_back({EUpgradeType::GasQuality, 0.9f});
    EXPECT_TRUE(MakeSlot(EUpgradeType::GasQuality, 100)->ShouldTriggerAd());
}

TEST(UIOfferTest, DurationShowsMinutesAndSecondsOfTheSpan) {
    EXPECT_EQ(UIOffer::FormatDuration(90), "01:30");
    EXPECT_EQ(UIOffer::FormatDuration(150), "02:30");
    // Hours are dropped rather than carried: 3600 s show as 00:00, and 3661 s keep just 1 min and
    // 1 s.
    EXPECT_EQ(UIOffer::FormatDuration(3600), "00:00");
    EXPECT_EQ(UIOffer::FormatDuration(3661), "01:01");
}

// The tab marks: a page is marked while one of its slots sells something at its base cost.
TEST_F(UpgradeSlotTest, GeneralWindowMarksTheOtherTabWhenItHasSomethingToBuy) {
    engine::GameObject* root = engine::GameObject::Create("Window");
    // Kept off until both slots hang under their tabs, because the window gathers its slots when
    // it is switched on, as the count of 2 confirms.
    root->SetActive(false);
    UIUpgrades* w = root->AddComponent<UIUpgrades>();
    w->panel = Child(root, "Panel");
    w->tabStaff = Child(w->panel.get(), "Staff");
    w->tabUpgrades = Child(w->panel.get(), "Upgrades");
    w->staffWarning = Child(root, "StaffMark");
    w->upgradeWarning = Child(root, "UpgradeMark");
    MakeSlot(EUpgradeType::PumpAssistant, 200, w->tabStaff.get());
    MakeSlot(EUpgradeType::VipTips, 500, w->tabUpgrades.get());
    root->SetActive(true);
    ASSERT_EQ(w->slots.size(), 2u);
    // Covers the staff slot at 200 but not the other at 500, so just one of the two tabs has
    // something to sell.
    profile().dollars = 300;
    w->Open();
    Frame();
    EXPECT_TRUE(w->tabUpgrades->activeSelf());
    EXPECT_FALSE(w->tabStaff->activeSelf());
    EXPECT_TRUE(w->staffWarning->activeSelf());
    w->OpenStaffTab();
    Frame();
    EXPECT_TRUE(w->tabStaff->activeSelf());
    EXPECT_FALSE(w->upgradeWarning->activeSelf());  // 300 is short of the base cost 500
    w->Close();
    EXPECT_FALSE(w->IsOpen());
}

}  // namespace
}  // namespace game::fixtures
