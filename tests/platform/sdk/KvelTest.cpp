/*
 * Exercises the channel side of the SDK (ads, remote config, pages and the exit dialog) against a
 * scripted presenter, and finally against the built-in one. The usual path is to script an
 * outcome, make the call, check that no answer has come yet, then run a frame and check the
 * answer. Banners and native blocks differ: they show within the call, or as soon as their ad
 * becomes ready. The calls are static and share one Sdk session, so a test that needs other
 * settings configures them before it asks.
 */
#include <optional>

#include "SdkFixture.h"
#include "platform/sdk/kvel/ADManager.h"
#include "platform/sdk/kvel/CoreManager.h"
#include "platform/sdk/kvel/PayManager.h"
#include "platform/sdk/kvel/ToolManager.h"

using namespace engine;
using namespace engine::Kvel;

namespace {

// Holds what one ad callback delivered. Inside an optional it also tells "not answered yet" apart
// from "answered with a failure".
struct Answer {
    ADResult result;
    bool playAgain;
};

class KvelTest : public test::SdkFixture {};

TEST_F(KvelTest, RewardedVideoAnswersScriptedResultOnNextFrame) {
    struct Case {
        const char* what;
        bool ready;
        AdShowResult scripted;
        ADResult expected;
        bool playAgain;
    };
    const Case cases[] = {
        {"watched", true, AdShowResult::Watched(), ADResult::Success, false},
        {"watched a second video", true, AdShowResult::WatchedTwice(), ADResult::Success, true},
        {"failed", true, AdShowResult::Failed(), ADResult::Failed, false},
        {"closed early", true, AdShowResult::ClosedEarly(), ADResult::Failed, false},
        {"nothing loaded", false, AdShowResult::Watched(), ADResult::NotReady, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Readiness and result are scripted separately: readiness decides whether the ad is played
        // at all, the queued result how it ends.
        presenter.SetReady("double_mfzs", c.ready);
        presenter.QueueResult(c.scripted);
        std::optional<Answer> answer;
        // The flag is read out of the parameter inside the callback, so nothing refers to the
        // ADParam once the callback has returned.
        ADManager::OpenAd("double_mfzs", [&answer](ADResult r, const ADParam& p) { answer = Answer{r, p.GetIsPlayAgain()}; });
        EXPECT_FALSE(answer) << "answered inside the call";
        NextFrame();
        // ASSERT rather than EXPECT, because the lines below dereference the optional.
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->result, c.expected);
        EXPECT_EQ(answer->playAgain, c.playAgain);
        // Not-ready comes last, so its unused scripted result disturbs no other case.
        EXPECT_EQ(presenter.played.size(), c.ready ? &c - cases + 1 : 4);
    }
}

TEST_F(KvelTest, OneFullScreenAdAtATime) {
    // Keeps the first ad on screen until FinishHeld, so that the second request overlaps it.
    presenter.holdResults = true;
    int starts = 0;
    std::optional<ADResult> first, second;
    ADManager::OpenAd("dj_mfzs", [&](ADResult r, const ADParam&) { first = r; }, [&] { ++starts; });
    ADManager::OpenAd("home_mfzs", [&](ADResult r, const ADParam&) { second = r; }, [&] { ++starts; });
    NextFrame();
    EXPECT_FALSE(first) << "still on screen";
    ASSERT_TRUE(second);
    // The overlapping request is refused rather than queued, and its refusal also arrives with the
    // frame.
    EXPECT_EQ(*second, ADResult::NotReady);
    // The start handler belongs to an ad that really starts; the refused one must not run its own.
    EXPECT_EQ(starts, 1);

    // One held ad, not two: the refused request never reached the presenter.
    EXPECT_EQ(presenter.FinishHeld(), 1u);
    EXPECT_FALSE(first) << "answered inside the presenter's call";
    NextFrame();
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, ADResult::Success);
    EXPECT_TRUE(ADManager::IsAdReady("home_mfzs"));
}

TEST_F(KvelTest, PositionKinds) {
    EXPECT_EQ(ADManager::KindOf("banner"), AdKind::Banner);
    EXPECT_EQ(ADManager::KindOf("mini_video"), AdKind::Native);
    EXPECT_EQ(ADManager::KindOf("load_msg"), AdKind::Native);
    EXPECT_EQ(ADManager::KindOf("skin_mfzs"), AdKind::RewardedVideo);
    EXPECT_EQ(ADManager::KindOf("pause"), AdKind::Interstitial);
    // The bare word is not a rewarded position, although "skin_mfzs" is; it gets the same kind as
    // "pause". A looser match on the name would promise a reward here.
    EXPECT_EQ(ADManager::KindOf("mfzs"), AdKind::Interstitial);

    // Opened without a handler, which is allowed. The check then moves from the name rule to what
    // the presenter is actually told.
    ADManager::OpenAd("active_plaqueA");
    NextFrame();
    ASSERT_EQ(presenter.played.size(), 1u);
    EXPECT_EQ(presenter.played[0].kind, AdKind::Interstitial);
    EXPECT_EQ(presenter.played[0].source, AdSource::Channel);
}

TEST_F(KvelTest, BannerAndNativeBlocksStayUntilClosed) {
    ADManager::OpenAd("banner");
    // No frame is run first: a banner shows inside the call.
    EXPECT_TRUE(presenter.IsShowing("banner"));
    EXPECT_TRUE(presenter.played.empty()) << "a banner is not a full-screen ad";

    presenter.SetReady("load_msg", false);
    // This variant needs a loaded ad at the moment of the call; otherwise the request is dropped
    // and the position does not count as open.
    ADManager::OpenYsAd(AdRect{0, 0, 720, 200}, "load_msg");
    EXPECT_FALSE(ADManager::IsAdOpen("load_msg")) << "nothing loaded, nothing shown";

    presenter.SetReady("mini_video", false);
    // This variant remembers the request instead, so the position is open before anything is
    // visible. Open and showing are therefore two separate states.
    ADManager::OpenYsAdWhenReady(AdRect{10, 10, 200, 200}, "mini_video");
    EXPECT_TRUE(ADManager::IsAdOpen("mini_video"));
    EXPECT_FALSE(presenter.IsShowing("mini_video"));
    // Becoming ready is enough to show the waiting block, with no second open call and no frame in
    // between.
    presenter.SetReady("mini_video", true);
    EXPECT_TRUE(presenter.IsShowing("mini_video"));

    ADManager::CloseAd("mini_video");
    ADManager::CloseAd("banner");
    EXPECT_FALSE(ADManager::IsAdOpen("mini_video"));
    EXPECT_FALSE(presenter.IsShowing("banner"));
}

TEST_F(KvelTest, LevelRulesForInterstitials) {
    SdkConfig config;
    // The number is the first level at which the ad may appear: with 2, level 1 is refused and
    // level 2 allowed. A position without an entry, such as "pause", is allowed from level 1.
    config.firstLevelForAd["level_up"] = 2;
    Configure(config);
    EXPECT_FALSE(ADManager::IsAdBeOpenInLevel("level_up", 1));
    EXPECT_TRUE(ADManager::IsAdBeOpenInLevel("level_up", 2));
    EXPECT_TRUE(ADManager::IsAdBeOpenInLevel("pause", 1));
}

TEST_F(KvelTest, RemoteConfigAnswersThroughTheSlotOnNextFrame) {
    SdkConfig config;
    config.remoteConfig = {{"wcp", "30"}, {"jg", "abc"}};
    Configure(config);
    // Collecting the answers in a list checks their number as well as their value; a second call
    // would make it longer.
    std::vector<bool> results;
    CoreManager::getGameConfigCallFun = [&](bool ok) { results.push_back(ok); };
    CoreManager::InitGameConfig(true);
    EXPECT_TRUE(results.empty());
    // Configured values stay hidden until the lookup has been answered, so game code cannot read
    // them early.
    EXPECT_EQ(CoreManager::GetConfigValue("wcp"), "") << "nothing fetched yet";
    NextFrame();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(CoreManager::GetConfigValue("wcp"), "30");
    EXPECT_EQ(CoreManager::GetConfigValue("jg"), "abc");
    EXPECT_EQ(CoreManager::GetConfigValue("missing"), "") << "a missing key reads as empty text";
}

TEST_F(KvelTest, RemoteConfigFailsWithoutValuesOrWhenOffline) {
    for (bool offline : {false, true}) {
        SCOPED_TRACE(offline ? "offline" : "no values");
        SdkConfig config;
        // The offline pass does have a value configured. It must still fail and read as empty,
        // which shows that being offline wins over the configured values.
        if (offline) config.remoteConfig["wcp"] = "30";
        config.remoteConfigOffline = offline;
        Configure(config);
        std::optional<bool> result;
        CoreManager::getGameConfigCallFun = [&](bool ok) { result = ok; };
        CoreManager::InitGameConfig(true);
        NextFrame();
        ASSERT_TRUE(result);
        EXPECT_FALSE(*result);
        EXPECT_EQ(CoreManager::GetConfigValue("wcp"), "");
    }
}

TEST_F(KvelTest, LaterLookupReplacesPendingHandler) {
    SdkConfig config;
    config.remoteConfig["jg"] = "60";
    Configure(config);
    int first = 0, second = 0;
    CoreManager::getGameConfigCallFun = [&](bool) { ++first; };
    CoreManager::InitGameConfig(true);
    // There is a single handler slot, so this assignment discards the first handler while its
    // lookup is still pending. Two lookups then give one answer, not two.
    CoreManager::getGameConfigCallFun = [&](bool) { ++second; };
    CoreManager::InitGameConfig(true);
    // More frames than an answer needs, so a late or repeated call would show up in the counters.
    world.RunFrames(3);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(KvelTest, AnswersFromAReplacedSessionAreDropped) {
    std::optional<ADResult> answer;
    ADManager::OpenAd("pass_mfzs", [&](ADResult r, const ADParam&) { answer = r; });
    // Ends the session while the answer is still waiting. The world runs on, so the next frame
    // would deliver it if answers were not bound to the session that asked.
    Sdk::Reset();
    Sdk::SetPresenter(&presenter);
    NextFrame();
    EXPECT_FALSE(answer);
}

TEST_F(KvelTest, ExitDialogAndPages) {
    EXPECT_FALSE(PayManager::IsSupportExit());
    PayManager::OpenMoreGame();
    CoreManager::OpenUserAgreementByWeb();
    CoreManager::OpenPrivacyPolicy();

    // First the player declines, then accepts. Declining must leave the game running and the
    // dialog usable again.
    presenter.pageAnswer = false;
    PayManager::OpenExitGame();
    NextFrame();
    EXPECT_FALSE(ToolManager::IsExitRequested());

    presenter.pageAnswer = true;
    PayManager::OpenExitGame();
    EXPECT_FALSE(world.quitRequested()) << "confirmation arrives between frames";
    NextFrame();
    EXPECT_TRUE(ToolManager::IsExitRequested());
    EXPECT_TRUE(world.quitRequested());
    // Pages are recorded in the order they were opened, and the declined dialog counts as well,
    // hence two exit entries.
    EXPECT_EQ(presenter.pages, (std::vector<SdkPage>{SdkPage::MoreGames, SdkPage::UserAgreement, SdkPage::PrivacyPolicy,
                                                     SdkPage::ExitDialog, SdkPage::ExitDialog}));
}

}  // namespace

namespace {

// Headless runs have no one to watch: the built-in presenter answers as --ads says.
TEST_F(KvelTest, TheBuiltInPresenterAnswersAsConfigured) {
    struct Case {
        AdAnswer answer;
        ADResult expected;
        bool playAgain;
    };
    const Case cases[] = {
        {AdAnswer::Watch, ADResult::Success, false}, {AdAnswer::Twice, ADResult::Success, true},
        {AdAnswer::Fail, ADResult::Failed, false},   {AdAnswer::Close, ADResult::Failed, false},
        {AdAnswer::None, ADResult::NotReady, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        SdkConfig config;
        config.adAnswer = c.answer;
        Configure(config);
        // Removes the scripted presenter, so the answers come from the built-in one and follow
        // config.adAnswer.
        Sdk::SetPresenter(nullptr);
        // The setting also drives readiness: None means that no ad is available, which is why that
        // case expects NotReady rather than Failed.
        EXPECT_EQ(ADManager::IsAdReady("home_mfzs"), c.answer != AdAnswer::None);
        std::optional<Answer> answer;
        ADManager::OpenAd("home_mfzs", [&answer](ADResult r, const ADParam& p) { answer = Answer{r, p.GetIsPlayAgain()}; });
        NextFrame();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->result, c.expected);
        EXPECT_EQ(answer->playAgain, c.playAgain);
    }
}

}  // namespace
