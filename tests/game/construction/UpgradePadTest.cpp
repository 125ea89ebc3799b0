/*
 * Checks pads that react to the player standing on them: two that open upgrade windows and two
 * that show a timed offer. MakePad builds a pad and switches it on, and Walk places the player and
 * runs the world in 0.02 s steps, so each test reads as a series of stays on and off the pad. The
 * offer tests accept with ShowAd and then let the time run out. They choose the cohort before
 * making a pad, because a pad outside its cohort switches itself off.
 */
#include <gtest/gtest.h>

#include "construction/BankUpgradeArea.h"
#include "construction/ExtraAssistant.h"
#include "construction/RushHourArea.h"
#include "construction/UpgradeArea.h"
#include "economy/Bank.h"
#include "game/ui/UpgradeFixture.h"
#include "ui/UIBankUpgrades.h"
#include "ui/UIOffer.h"
#include "ui/UIUpgrades.h"

namespace game::fixtures {
namespace {

class UpgradePadTest : public UpgradeFixture {
protected:
    void SetUp() override {
        UpgradeFixture::SetUp();
        player = MakePlayer({0, 0, -10});
        offer = engine::GameObject::Create("Offer")->AddComponent<UIOffer>();
        offer->panel = Child(&offer->gameObject(), "Panel");
        offer->textDuration = offer->panel->AddComponent<engine::Text>();
        offer->panel->SetActive(false);
    }
    template <class T>
    T* MakePad(const engine::Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Pad");
        // The object is off while its parts go on, so an offer pad has its collider and content by
        // the time it is activated. Fields that a test sets on the returned pad, such as bank or
        // type, arrive after activation.
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {2, 2, 2};
        T* pad = go->AddComponent<T>();
        // Only pads derived from OfferPad have these fields. For the window pads this branch is
        // not compiled, which lets one template serve both kinds.
        if constexpr (std::is_base_of_v<OfferPad, T>) {
            pad->collider = box;
            pad->content = Child(go, "Content");
            pad->graphics = Child(pad->content.get(), "Graphics");
        }
        go->SetActive(true);
        return pad;
    }
    void Walk(const engine::Vector3& to, float seconds) {
        // The player jumps to the place in one go, and the loop only lets time pass there. A walk
        // of 0.5 s is about 25 steps.
        player->transform().SetPosition(to);
        for (float t = 0; t < seconds; t += 0.02f) world.Step(0.02f);
    }
    Player* player = nullptr;
    UIOffer* offer = nullptr;
};

TEST_F(UpgradePadTest, BankWindowOpensOnlyAfterStandingOnThePad) {
    Bank* bank = engine::GameObject::Create("Bank")->AddComponent<Bank>();
    UIBankUpgrades* window = engine::GameObject::Create("BankWindow")->AddComponent<UIBankUpgrades>();
    window->panel = Child(&window->gameObject(), "Panel");
    window->panel->SetActive(false);
    BankUpgradeArea* pad = MakePad<BankUpgradeArea>({0, 0, 0});
    pad->bank = bank;

    Walk({0, 0, 0}, 0.5f);
    // The half second on the pad and the half second off it add up to more than 0.7 s, so an
    // opening that was delayed but not cancelled would show up here.
    Walk({0, 0, -10}, 0.5f);
    EXPECT_FALSE(window->IsOpen());  // left within 0.7 s: nothing opened, even later

    Walk({0, 0, 0}, 0.8f);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->bank.get(), bank);
    Walk({0, 0, -10}, 0.1f);
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(window->bank.get(), nullptr);
}

TEST_F(UpgradePadTest, GeneralPadOpensItsWindowWhileThePlayerStandsOnIt) {
    UIUpgrades* window = engine::GameObject::Create("Window")->AddComponent<UIUpgrades>();
    window->panel = Child(&window->gameObject(), "Panel");
    window->panel->SetActive(false);
    MakePad<UpgradeArea>({0, 0, 0});
    Walk({0, 0, 0}, 0.1f);
    EXPECT_TRUE(window->IsOpen());
    EXPECT_EQ(window->currentTab, EUpgradeTabType::Upgrades);
    Walk({0, 0, -10}, 0.1f);
    EXPECT_FALSE(window->IsOpen());
}

// A 60 s rush hour on a 120 s cooldown: the pad is back 60 s after the rush ends.
TEST_F(UpgradePadTest, RushHourPadRestsForItsCooldown) {
    SetCohort(RushHourArea::Cohort);
    // The offer text is made from this value: 60 seconds reads as 01:00.
    level->rushHourDuration = 60;
    RushHourArea* pad = MakePad<RushHourArea>({0, 0, 0});
    Walk({0, 0, 0}, 0.1f);
    ASSERT_TRUE(offer->panel->activeSelf());
    EXPECT_EQ(offer->textDuration->text, "START VIP RUSH HOUR FOR 01:00!");
    offer->ShowAd();
    EXPECT_FALSE(offer->panel->activeSelf());
    Walk({0, 0, -10}, 0.1f);
    EXPECT_TRUE(level->isRushHour);
    EXPECT_FALSE(pad->content->activeSelf());
    EXPECT_FALSE(pad->collider->enabled());
    Walk({0, 0, -10}, 60.0f);
    EXPECT_FALSE(level->isRushHour);
    // About 119.1 s have now passed since the rush began, just short of the 120 s cooldown. The
    // last second takes it past the end, so the pad must be back then and not before.
    Walk({0, 0, -10}, 59.0f);
    EXPECT_FALSE(pad->content->activeSelf());
    Walk({0, 0, -10}, 1.0f);
    EXPECT_TRUE(pad->content->activeSelf());
    EXPECT_TRUE(pad->collider->enabled());
}

TEST_F(UpgradePadTest, ExtraAssistantPadHidesWhileItsAssistantWorks) {
    SetCohort(ExtraAssistant::Cohort);
    ExtraAssistant* pad = MakePad<ExtraAssistant>({0, 0, 0});
    pad->type = EAssistantType::Oil;
    Walk({0, 0, 0}, 0.1f);
    EXPECT_EQ(offer->textDuration->text, "HIRE EXTRA ASSISTANT FOR 02:30");
    offer->ShowAd();
    Walk({0, 0, -10}, 0.1f);
    EXPECT_TRUE(pad->isActive);
    EXPECT_FALSE(pad->content->activeSelf());
    // The offered 02:30 is 150 s, so this walk covers the whole hire and the pad shows again.
    Walk({0, 0, -10}, 150.0f);
    EXPECT_TRUE(pad->content->activeSelf());
}

TEST_F(UpgradePadTest, PlayerOutsideBothCohortsNeverSeesTheOfferPads) {
    SetCohort("Default");
    // Both pads share one place, so a single stay would trigger either of them if it were still
    // on.
    RushHourArea* rush = MakePad<RushHourArea>({0, 0, 0});
    ExtraAssistant* extra = MakePad<ExtraAssistant>({0, 0, 0});
    Walk({0, 0, 0}, 0.1f);
    EXPECT_FALSE(rush->gameObject().activeSelf());
    EXPECT_FALSE(extra->gameObject().activeSelf());
    EXPECT_FALSE(offer->panel->activeSelf());
}

}  // namespace
}  // namespace game::fixtures
