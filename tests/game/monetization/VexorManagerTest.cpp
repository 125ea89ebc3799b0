/*
 * Checks the ad facade against a scripted presenter: which ads each channel gets, how long a new
 * player is spared interstitials, what a rewarded video pays, and how the banner, message strip,
 * tip and back key behave. A test calls Configure first and MakeFacade second, then calls the
 * facade and advances time before reading results. Full-screen ads are read from Played(), while
 * the banner, mini video and strip stay open and are read through IsAdOpen. Saved preferences, the
 * profile and logged events carry over between table cases, so loops reset them or compare against
 * an earlier count.
 */
#include <gtest/gtest.h>

#include "game/monetization/ChannelFixture.h"
#include "monetization/GAManager.h"
#include "monetization/VideoData.h"
#include "platform/input/Input.h"
#include "platform/sdk/kvel/ADManager.h"
#include "platform/ui/Button.h"

using namespace game;
using engine::AdShowResult;
using engine::Kvel::ADManager;

namespace {

class VexorManagerTest : public fixtures::ChannelFixture {
protected:
    // Ends the new-player period before it starts, for tests that are not about it.
    void OldPlayer() { engine::PlayerPrefs::SetInt("isNewUser", 0); }
    // Returns the object rather than the button, because the tests check whether the facade left
    // it active.
    engine::GameObject* MakeButton(const char* name) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::Button>();
        return go;
    }
};

// The facade does the filtering: every case makes the same calls, and only the channel decides
// which of them lead to an ad.
TEST_F(VexorManagerTest, EachChannelGetsItsAdsAndTheTestChannelsNone) {
    struct Case {
        const char* channel;
        bool adFree;
        bool anywhereButOppo;  // OnShowAdPlaqueNoOppo
        bool oppoOnly;         // OnShowAdPlaqueOppo
    };
    const Case cases[] = {
        {"sucai", true, false, false},
        {"common", true, false, false},
        {"oppo", false, false, true},
        {"vivo", false, true, false},
        {"desktop", false, true, false},
    };
    OldPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        Configure(c.channel);
        // Starts each channel with no ads played and no scripted results left over.
        presenter = engine::ScriptedAdPresenter{};
        VexorManager* v = MakeFacade();
        EXPECT_EQ(VexorManager::instance.get(), v) << "each new facade takes over";

        presenter.allReady = false;
        engine::GameObject* button = MakeButton("Boost");
        // With no video loaded the button is hidden, except on ad-free channels, where the reward
        // does not depend on a video.
        v->CheckAdReady(VideoData::v_home_mfzs, button);
        EXPECT_EQ(button->activeSelf(), c.adFree) << "no video loaded";
        presenter.allReady = true;

        int rewards = 0;
        v->OnShowAd(VideoData::v_home_mfzs, [&] { ++rewards; });
        // Elsewhere the reward waits for the video's result, which comes within the two frames
        // below, so the count is 1 on every channel by then.
        EXPECT_EQ(rewards, c.adFree ? 1 : 0) << "the test channels reward at once";
        v->OnShowAdPlaqueNoOppo(VideoData::p_active_plaqueA, 1);
        v->OnShowAdPlaqueOppo(VideoData::p_active_plaqueB, 1);
        v->ShowAdBanner();
        v->OnShowWb();
        v->OnShowMSG(VideoData::load_msg);
        Frames(2);
        EXPECT_EQ(rewards, 1);

        // Listed in call order: the rewarded video, then whichever of the two interstitial calls
        // applies to the channel.
        std::vector<std::string> expected;
        if (!c.adFree) expected.push_back(VideoData::v_home_mfzs);
        if (c.anywhereButOppo) expected.push_back(VideoData::p_active_plaqueA);
        if (c.oppoOnly) expected.push_back(VideoData::p_active_plaqueB);
        EXPECT_EQ(Played(), expected);
        EXPECT_EQ(ADManager::IsAdOpen(VideoData::banner), !c.adFree);
        EXPECT_EQ(ADManager::IsAdOpen(VideoData::mini_video), !c.adFree);
        EXPECT_EQ(ADManager::IsAdOpen(VideoData::load_msg), !c.adFree);
        EXPECT_EQ(mainHT->gameObject().activeSelf(), !c.adFree);
        engine::Object::Destroy(&v->gameObject());
        Frames(1);
    }
}

// Agreement and privacy buttons stay on every channel here; feedback is left to vivo, and more
// games with its text to oppo.
TEST_F(VexorManagerTest, SettingsButtonsFollowTheChannel) {
    struct Case {
        const char* channel;
        bool feedback, moreGames;
    };
    for (const Case& c : {Case{"oppo", false, true}, Case{"vivo", true, false}, Case{"desktop", false, false}}) {
        SCOPED_TRACE(c.channel);
        Configure(c.channel);
        presenter = engine::ScriptedAdPresenter{};
        VexorManager* v = MakeFacade();
        engine::GameObject* fk = MakeButton("Feedback");
        engine::GameObject* more = MakeButton("MoreGames");
        engine::GameObject* yh = MakeButton("Agreement");
        engine::GameObject* ys = MakeButton("Privacy");
        engine::GameObject* panel = engine::GameObject::Create("FeedbackPanel");
        panel->SetActive(false);
        engine::GameObject* text = engine::GameObject::Create("OppoText");
        auto btn = [](engine::GameObject* go) { return go->GetComponent<engine::Button>(); };
        // Twice, as a settings window reopened does: the handlers must not pile up.
        for (int i = 0; i < 2; ++i) v->OnShowBtnByChanel(btn(fk), btn(more), btn(yh), btn(ys), panel, text);

        EXPECT_EQ(fk->activeSelf(), c.feedback);
        EXPECT_EQ(more->activeSelf(), c.moreGames);
        EXPECT_EQ(text->activeSelf(), c.moreGames);
        EXPECT_TRUE(yh->activeSelf());
        EXPECT_TRUE(ys->activeSelf());
        // The click order fixes the order of the expected pages. A handler registered twice would
        // show up as a repeated page.
        btn(yh)->Click();
        btn(ys)->Click();
        btn(more)->Click();  // ignored while hidden
        btn(fk)->Click();
        std::vector<engine::SdkPage> pages{engine::SdkPage::UserAgreement, engine::SdkPage::PrivacyPolicy};
        if (c.moreGames) pages.push_back(engine::SdkPage::MoreGames);
        EXPECT_EQ(presenter.pages, pages);
        EXPECT_EQ(panel->activeSelf(), c.feedback);
    }
}

// The period is 5 seconds for the failed lookup plus the default 60, so it ends at about 65
// seconds. Only interstitials are held back; the rewarded video and the banner work from the
// start.
TEST_F(VexorManagerTest, NewPlayersSeeNoInterstitialsForTheirFirstMinuteButVideosWork) {
    Configure("desktop");  // no remote values: the lookup fails and the default holds
    VexorManager* v = MakeFacade();
    EXPECT_EQ(v->isNewUser(), 1) << "a fresh install";
    Seconds(1.0f);
    int rewards = 0;
    // Dropped, not queued: it does not appear later when the period ends.
    v->OnShowAdPlaque(VideoData::p_pause, 1);
    v->OnShowAd(VideoData::v_dj_mfzs, [&] { ++rewards; });
    v->ShowAdBanner();
    Frames(2);
    EXPECT_EQ(Played(), std::vector<std::string>{VideoData::v_dj_mfzs});
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(ADManager::IsAdOpen(VideoData::banner));

    Seconds(63.4f);  // 64.4 s since the start
    EXPECT_EQ(v->isNewUser(), 1);
    // Still inside the period by about half a second, so this one is dropped too and the final
    // list holds a single pause ad.
    v->OnShowAdPlaque(VideoData::p_pause, 1);
    Seconds(1.0f);
    EXPECT_EQ(v->isNewUser(), 0) << "5 s after the start, then 60 s";
    // The default of -1 tells a saved 0 apart from a key that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("isNewUser", -1), 0);
    v->OnShowAdPlaque(VideoData::p_pause, 1);
    Frames(2);
    EXPECT_EQ(Played(), (std::vector<std::string>{VideoData::v_dj_mfzs, VideoData::p_pause}));
}

// The remote seconds count from the value's arrival at 5 seconds, so "30" ends the period at 35
// and " 12 ", with its spaces ignored, at 17.
TEST_F(VexorManagerTest, TheRemoteValueReplacesTheNewPlayerMinute) {
    struct Case {
        const char* wcp;
        float stillNewAt, oldAt;  // seconds after the facade starts
    };
    const Case cases[] = {
        {"30", 34.8f, 35.3f},
        {"90", 94.8f, 95.3f},  // later than the default minute: that one is cancelled
        {"abc", 4.9f, 5.3f},   // not a number: 0, so right after the value arrives
        {" 12 ", 16.8f, 17.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wcp);
        // The previous case ended with the player saved as old; without the key the next facade
        // sees a fresh install again.
        engine::PlayerPrefs::DeleteKey("isNewUser");
        Configure("desktop", {{"wcp", c.wcp}});
        VexorManager* v = MakeFacade();
        Seconds(c.stillNewAt);
        EXPECT_EQ(v->isNewUser(), 1);
        Seconds(c.oldAt - c.stillNewAt);
        EXPECT_EQ(v->isNewUser(), 0);
        engine::Object::Destroy(&v->gameObject());
        Frames(1);
    }
}

// A second watched video adds 1000 on top of the caller's reward, and the income factor scales the
// money but not the tip: factor 2 pays 2000 under the same text.
TEST_F(VexorManagerTest, RewardedVideoOutcomes) {
    struct Case {
        const char* name;
        bool ready;
        AdShowResult result;
        int incomeFactor;
        bool rewarded;
        int dollars;
        const char* tip;
    };
    const Case cases[] = {
        {"watched", true, AdShowResult::Watched(), 1, true, 0, ""},
        {"second video", true, AdShowResult::WatchedTwice(), 1, true, 1000, "获得1000资金"},
        {"second video, double income", true, AdShowResult::WatchedTwice(), 2, true, 2000, "获得1000资金"},
        {"failed", true, AdShowResult::Failed(), 1, false, 0, "打开视频失败"},
        {"closed early", true, AdShowResult::ClosedEarly(), 1, false, 0, "打开视频失败"},
        {"none loaded", false, AdShowResult::Watched(), 1, false, 0, "沒有视频广告"},
    };
    Configure("desktop");
    VexorManager* v = MakeFacade();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        presenter = engine::ScriptedAdPresenter{};
        presenter.allReady = c.ready;
        presenter.QueueResult(c.result);
        const int factor = c.incomeFactor;
        // Captured by value, since the static function is kept beyond this pass of the loop.
        Profile::incomeFactor = [factor] { return factor; };
        Profile::instance().dollars = 0;
        tip->text.clear();
        // One facade serves all cases and events pile up, so only the growth since this point is
        // compared.
        const size_t readyEvents = Events("ad_video_ready").size();

        bool rewarded = false;
        v->OnShowAd(VideoData::v_skin_mfzs, [&] { rewarded = true; });
        Frames(2);
        EXPECT_EQ(rewarded, c.rewarded);
        EXPECT_EQ(Profile::instance().dollars, c.dollars);
        EXPECT_EQ(tip->text, c.tip);
        // With nothing loaded, no video is attempted, no ready event is logged and only the tip
        // reports it.
        EXPECT_EQ(Played().size(), c.ready ? 1u : 0u);
        auto events = Events("ad_video_ready");
        ASSERT_EQ(events.size(), readyEvents + (c.ready ? 1 : 0));
        if (c.ready) {
            EXPECT_EQ(events.back()["parameters"]["ad_pos"], "skin_mfzs");
        }
    }
}

// The strip opens at once but the banner leaves 0.2 seconds later, so for a moment both are open.
// Hiding the strip brings the banner back.
TEST_F(VexorManagerTest, TheStripTakesTheBannersPlaceWhileOpen) {
    OldPlayer();
    Configure("desktop");
    VexorManager* v = MakeFacade();
    v->ShowAdBanner();
    v->OnShowMSG(VideoData::load_msg);
    EXPECT_TRUE(bottomHT->gameObject().activeSelf());
    EXPECT_TRUE(ADManager::IsAdOpen(VideoData::load_msg));
    EXPECT_TRUE(ADManager::IsAdOpen(VideoData::banner)) << "the banner goes 0.2 s later";
    Seconds(0.3f);
    EXPECT_FALSE(ADManager::IsAdOpen(VideoData::banner));
    v->OnHideMSG(VideoData::load_msg);
    EXPECT_FALSE(bottomHT->gameObject().activeSelf());
    EXPECT_FALSE(ADManager::IsAdOpen(VideoData::load_msg));
    EXPECT_TRUE(ADManager::IsAdOpen(VideoData::banner));

    // Closed again before the banner was due to go: the banner stays.
    v->OnShowMSG(VideoData::load_msg);
    v->OnHideMSG(VideoData::load_msg);
    // Waits well past the 0.2 seconds to show that the pending removal was cancelled, not merely
    // late.
    Seconds(0.5f);
    EXPECT_TRUE(ADManager::IsAdOpen(VideoData::banner));
}

// The tip climbs from 300 to 600 in one second. It is sampled halfway, where it must be strictly
// between, and at 1.2 seconds, when it is hidden and rests at its end position.
TEST_F(VexorManagerTest, TheTipRisesForASecondThenHides) {
    Configure("desktop");
    VexorManager* v = MakeFacade();
    engine::RectTransform* rect = tip->gameObject().GetComponent<engine::RectTransform>();
    v->ShowTip("打开视频失败");
    EXPECT_TRUE(tip->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 300.0f);
    Seconds(0.5f);
    EXPECT_GT(rect->anchoredPosition.y, 300.0f);
    EXPECT_LT(rect->anchoredPosition.y, 600.0f);
    Seconds(0.7f);
    EXPECT_FALSE(tip->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 600.0f);
}

// When the channel has its own exit dialog the key opens that page and leaves our panel closed;
// otherwise the panel opens and no page is requested.
TEST_F(VexorManagerTest, TheBackKeyOpensTheChannelDialogOrOurs) {
    for (bool channelDialog : {true, false}) {
        SCOPED_TRACE(channelDialog ? "channel dialog" : "our dialog");
        Configure("desktop", {}, channelDialog);
        presenter = engine::ScriptedAdPresenter{};
        VexorManager* v = MakeFacade();
        engine::GameObject* panel = engine::GameObject::Create("Exit");
        panel->SetActive(false);
        // Assigned by hand because no exit window prefab is loaded here.
        v->m_exitPanel = panel;
        Frames(1);
        engine::Input::FeedKey(engine::KeyCode::Escape, true);
        Frames(1);
        // The release also leaves the key up for the next case, which needs a new press.
        engine::Input::FeedKey(engine::KeyCode::Escape, false);
        Frames(1);
        EXPECT_EQ(presenter.pages.size(), channelDialog ? 1u : 0u);
        EXPECT_EQ(panel->activeSelf(), !channelDialog);
        engine::Object::Destroy(&v->gameObject());
        Frames(1);
    }
}

// Plain logs and warnings are ignored, so four messages give two events.
TEST_F(VexorManagerTest, LoggedErrorsAndExceptionsBecomeDesignEvents) {
    Configure("desktop");
    engine::GameObject* go = engine::GameObject::Create("Analytics");
    go->AddComponent<GAManager>();
    // A frame passes before the first message so that the component has started listening.
    Frames(1);
    engine::Debug::Log("fine");
    engine::Debug::LogWarning("odd");
    engine::Debug::LogError("broken");
    engine::Debug::LogException("thrown");
    auto events = Events("Exception");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["sdk"], "analytics");
    EXPECT_EQ(events[0]["parameters"]["category"], "design");
    engine::Object::Destroy(go);
    Frames(1);
    // The count must stay at 2 once the object is gone, or a destroyed listener would still be
    // called.
    engine::Debug::LogError("after");
    EXPECT_EQ(Events("Exception").size(), 2u) << "unsubscribed with its object";
}

}  // namespace
