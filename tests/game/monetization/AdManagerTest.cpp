/*
 * Tests when interstitial ads are requested, by running simulated time and counting what a
 * scripted presenter has played. Two triggers are covered, a repeating timer and requests from
 * gameplay, along with the choice of the settings group by the SDK's cohort.
 */
#include <gtest/gtest.h>

#include "monetization/AdManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdk/ScriptedAdPresenter.h"
#include "platform/sdk/Sdk.h"

using namespace game;

namespace {

class AdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        engine::Sdk::Reset();
        engine::Sdk::SetPresenter(&presenter);
    }
    void TearDown() override {
        // The SDK must let go of the presenter here, because it is a member of the fixture and is
        // destroyed right after TearDown.
        engine::Sdk::Reset();
        engine::Debug::SetEcho(true);
    }
    AdManager* Start(const std::string& cohort, std::vector<ABAdGroup> groups) {
        engine::SdkConfig config;
        config.cohort = cohort;
        config.pacing = engine::InterstitialPacing::Always;
        std::string error;
        engine::Sdk::Configure(config, error);
        // Set again after Configure, so that this presenter is the one in use whatever the
        // configuration installed.
        engine::Sdk::SetPresenter(&presenter);
        engine::GameObject* go = engine::GameObject::Create("Ads");
        go->SetActive(false);
        AdManager* ads = go->AddComponent<AdManager>();
        // Filled in while the object is inactive, so the groups are there when the component
        // starts and picks one.
        ads->abGroups = std::move(groups);
        go->SetActive(true);
        world.Step(0.01f);
        return ads;
    }
    size_t Shown() const { return presenter.played.size(); }

    engine::World world;
    engine::ScriptedAdPresenter presenter;
};

TEST_F(AdManagerTest, TheTimerAsksEveryMaximumDelayAfterTheLastAdEnded) {
    Start("Default", {ABAdGroup{}});
    world.RunSeconds(79.9f, 0.1f);
    EXPECT_EQ(Shown(), 0u);
    world.RunSeconds(0.3f, 0.1f);
    EXPECT_EQ(Shown(), 1u);
    // The second wait is counted from the end of the first ad: 79.5 s is still short of the 80 s
    // delay, 80.5 s is past it.
    world.RunSeconds(79.5f, 0.1f);
    EXPECT_EQ(Shown(), 1u);
    world.RunSeconds(1.0f, 0.1f);
    EXPECT_EQ(Shown(), 2u);
}

TEST_F(AdManagerTest, GameplayRequestsWaitTwoSecondsAndDoNotStack) {
    AdManager* ads = Start("Default", {ABAdGroup{}});
    ads->ScheduleInterstitialAd(2);
    world.RunSeconds(1.0f, 0.1f);
    ads->ScheduleInterstitialAd(2);  // e.g. emptied right after filling up
    world.RunSeconds(0.5f, 0.1f);
    EXPECT_EQ(Shown(), 0u);
    // By 4.5 s both requests, made at 0 and 1 s, would have come due, so a count of one shows that
    // they were merged.
    world.RunSeconds(3.0f, 0.1f);
    EXPECT_EQ(Shown(), 1u);
}

TEST_F(AdManagerTest, TheCohortPicksItsGroupBeforeTheDefault) {
    ABAdGroup fallback;
    ABAdGroup quiet;
    quiet.id = "Rush Hour, Best Offer";
    quiet.canTriggerAds = false;
    quiet.maxDelayInSecondsBetweenInterstitialAds = 10;
    // The fallback comes first in the list, so picking by position instead of by id would fail
    // here.
    AdManager* ads = Start("Rush Hour, Best Offer", {fallback, quiet});
    EXPECT_EQ(ads->group.id, "Rush Hour, Best Offer");
    ads->ScheduleInterstitialAd(2);
    world.RunSeconds(5.0f, 0.1f);
    EXPECT_EQ(Shown(), 0u) << "gameplay moments are off for this group";
    world.RunSeconds(5.5f, 0.1f);
    EXPECT_EQ(Shown(), 1u) << "the timer still runs";

    AdManager other;
    other.abGroups = {fallback, quiet};
    engine::SdkConfig config;
    config.cohort = "Sound Effects";
    std::string error;
    engine::Sdk::Configure(config, error);
    // Compares addresses, so it has to be the list's own entry and not an equal copy.
    EXPECT_EQ(other.GetABGroup(), &other.abGroups[0]) << "no group of its own: the default";
}

}  // namespace
