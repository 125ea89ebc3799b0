/*
 * Checks the publisher side of the SDK: cohort and channel settings, the pacing of interstitials,
 * rewarded videos, game reports and the privacy page. The fixture replaces the SDK clock with a
 * variable, so a test sets the time instead of waiting for it. Pacing combines the delays the game
 * hands over with the times at which ads were shown, and config can override it. Completion
 * handlers arrive on the next frame, also when no ad was shown, so game code can wait for them.
 */
#include <optional>

#include "../store/TempDir.h"
#include "SdkFixture.h"
#include "platform/sdk/QuarnKit.h"
#include "platform/sdk/kvel/CoreManager.h"

using namespace engine;

namespace {

class QuarnKitTest : public test::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // The clock reads the member through this, so assigning to now takes effect at the next
        // query.
        Sdk::SetClock([this] { return now; });
    }
    double now = 0.0;
};

TEST_F(QuarnKitTest, CohortAndChannelFromConfig) {
    EXPECT_EQ(QuarnKit::GetPlayerCohort(), "Default");
    EXPECT_EQ(Kvel::CoreManager::GetChannel(), "desktop");
    SdkConfig config;
    // The comma is part of the name; a cohort must come back whole and not be split into a list.
    config.cohort = "Rush Hour, Best Offer";
    config.channel = "sucai";
    Configure(config);
    EXPECT_EQ(QuarnKit::GetPlayerCohort(), "Rush Hour, Best Offer");
    EXPECT_EQ(Kvel::CoreManager::GetChannel(), "sucai");
}

TEST_F(QuarnKitTest, PacingFollowsTheHandedOverDelays) {
    EXPECT_TRUE(QuarnKit::AreInterstitialDisplayConditionsMet()) << "no rules yet";
    now = 10;
    // The first delay counts from this call: 10 + 120 = 130. So 129.9 is still too early, and 130
    // itself is allowed.
    QuarnKit::SetInterstitialAdsDisplayConditions(120, 5, 3, 20);
    now = 129.9;
    EXPECT_FALSE(QuarnKit::AreInterstitialDisplayConditionsMet());
    now = 130;
    EXPECT_TRUE(QuarnKit::AreInterstitialDisplayConditionsMet());

    // If the first delay started again here at 130, the next ad would have to wait until 250.
    QuarnKit::SetInterstitialAdsDisplayConditions(120, 5, 3, 20);  // next scene: first delay not restarted
    EXPECT_TRUE(QuarnKit::AreInterstitialDisplayConditionsMet());

    QuarnKit::ShowInterstitial({});
    // The clock stays at 130 while the ad is shown and answered, so the 5 s gap ends at 135
    // whether it is counted from opening or from closing.
    NextFrame();
    now = 134;
    EXPECT_FALSE(QuarnKit::AreInterstitialDisplayConditionsMet()) << "4 s after the previous one";
    now = 135;
    EXPECT_TRUE(QuarnKit::AreInterstitialDisplayConditionsMet());

    // Shown at 135, so the 20 s gap after a rewarded video ends at 155. The shorter gap after the
    // interstitial is long over by then.
    QuarnKit::ShowRewardedVideo({});
    NextFrame();
    now = 154;
    EXPECT_FALSE(QuarnKit::AreInterstitialDisplayConditionsMet()) << "19 s after a rewarded video";
    now = 155;
    EXPECT_TRUE(QuarnKit::AreInterstitialDisplayConditionsMet());
}

TEST_F(QuarnKitTest, PacingOverrides) {
    SdkConfig config;
    config.pacing = InterstitialPacing::Always;
    Configure(config);
    // The clock is still at 0, so the 120 s delay alone would refuse; Always overrules it.
    QuarnKit::SetInterstitialAdsDisplayConditions(120, 5, 3, 5);
    EXPECT_TRUE(QuarnKit::AreInterstitialDisplayConditionsMet());
    config.pacing = InterstitialPacing::Never;
    Configure(config);
    // Far beyond any of the delays, so a refusal can only come from the Never setting.
    now = 1e6;
    EXPECT_FALSE(QuarnKit::AreInterstitialDisplayConditionsMet());
}

TEST_F(QuarnKitTest, InterstitialCompletesOnceOnNextFrameShownOrNot) {
    QuarnKit::SetInterstitialAdsDisplayConditions(120, 5, 3, 5);
    // The refused case runs first, so the played count goes from 0 to 1. Time 0 is before the 120
    // s delay and 500 is past it.
    for (bool met : {false, true}) {
        SCOPED_TRACE(met ? "conditions met" : "conditions not met");
        now = met ? 500 : 0;
        int completions = 0;
        QuarnKit::ShowInterstitial([&] { ++completions; });
        EXPECT_EQ(completions, 0);
        // More than the one frame needed, to catch a handler that runs twice.
        world.RunFrames(3);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(presenter.played.size(), met ? 1u : 0u);
    }
    ASSERT_EQ(presenter.played.size(), 1u);
    // The source tells the presenter that this ad was asked for here and not through the channel,
    // whose ads carry AdSource::Channel.
    EXPECT_EQ(presenter.played[0].source, AdSource::Publisher);
    EXPECT_EQ(presenter.played[0].kind, AdKind::Interstitial);

    int completions = 0;
    // Back before the first delay, so the conditions would refuse; the second argument of
    // ShowInterstitial skips them.
    now = 0;
    QuarnKit::ShowInterstitial([&] { ++completions; }, true);
    NextFrame();
    EXPECT_EQ(presenter.played.size(), 2u) << "conditions ignored";
    EXPECT_EQ(completions, 1);
}

TEST_F(QuarnKitTest, RewardedVideoReportsWatchedToTheEnd) {
    struct Case {
        const char* what;
        bool ready;
        AdShowResult scripted;
        bool watched;
    };
    const Case cases[] = {
        {"watched", true, AdShowResult::Watched(), true},
        {"closed early", true, AdShowResult::ClosedEarly(), false},
        {"failed", true, AdShowResult::Failed(), false},
        {"not available", false, AdShowResult::Watched(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        presenter.allReady = c.ready;
        presenter.QueueResult(c.scripted);
        EXPECT_EQ(QuarnKit::IsRewardedVideoAvailable(), c.ready);
        // Three states are needed: no answer yet, watched, and not watched. A plain bool could not
        // show that an answer is missing.
        std::optional<bool> watched;
        QuarnKit::ShowRewardedVideo([&](bool w) { watched = w; });
        EXPECT_FALSE(watched);
        NextFrame();
        ASSERT_TRUE(watched);
        EXPECT_EQ(*watched, c.watched);
    }
}

TEST_F(QuarnKitTest, GameReportsAreLoggedAndSettingsCloseOnNextFrame) {
    test::TempDir dir;
    SdkConfig config;
    config.analyticsPath = dir.Path("analytics.jsonl");
    Configure(config);
    QuarnKit::OnGameStarted("2");
    QuarnKit::OnGameFinished(true, 12345, "2", {{"mode", "x"}});
    QuarnKit::HideBanner();
    EXPECT_TRUE(QuarnKit::IsBannerHidden());

    auto lines = test::ReadJsonLines(config.analyticsPath);
    // Two reports give two lines, so hiding the banner writes no event.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "game_started");
    EXPECT_EQ(lines[0]["parameters"], (Json{{"levelNumber", "2"}}));
    EXPECT_EQ(lines[1]["name"], "game_finished");
    // The score is logged as a number and levelComplete as a boolean, not as text. The caller's
    // own properties sit in a nested object, where they cannot collide with these keys.
    EXPECT_EQ(lines[1]["parameters"]["score"], 12345);
    EXPECT_EQ(lines[1]["parameters"]["levelComplete"], true);
    EXPECT_EQ(lines[1]["parameters"]["properties"]["mode"], "x");

    bool closed = false;
    QuarnKit::ShowGDPRSettings([&] { closed = true; });
    EXPECT_FALSE(closed);
    NextFrame();
    EXPECT_TRUE(closed);
    EXPECT_EQ(presenter.pages, std::vector<SdkPage>{SdkPage::PrivacySettings});
}

}  // namespace
