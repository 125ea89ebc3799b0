/*
 * Drives the reward windows and the exit dialog as real prefabs against a scripted ad presenter,
 * so timers, payouts and ad calls are checked together. Each window test goes through Open, which
 * configures the channel, builds the facade and game manager, instantiates the prefab and puts the
 * run in progress. Time then moves only through Seconds and Frames, and the tests read the
 * profile's dollars, the ads played and the window's visibility. Tables that open a window per
 * case end each one with Close, because the facade and game manager are rebuilt every time.
 */
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "game/monetization/ChannelFixture.h"
#include "monetization/ExitPanelScript.h"
#include "monetization/GetMoney.h"
#include "monetization/TuHaoMoney.h"
#include "monetization/VideoData.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/reflect/Instantiate.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/kvel/ADManager.h"
#include "platform/sdk/kvel/ToolManager.h"
#include "platform/ui/EventSystem.h"

using namespace game;
using engine::AdShowResult;
using engine::Kvel::ADManager;

namespace {

class RewardWindowsTest : public fixtures::ChannelFixture {
protected:
    // The player is marked as not new because new players get no interstitials in their first
    // minute, and the plain take and the declined gift expect one. The fixed seed makes the drawn
    // amounts repeatable.
    void SetUp() override {
        ChannelFixture::SetUp();
        engine::Screen::SetResolution(1280, 720);
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_ASSETS_DIR, error)) << error;
        engine::PlayerPrefs::SetInt("isNewUser", 0);
        engine::Random::InitState(7);
        TuHaoMoney::onClickTuhaoTime = [this] { ++giftsCounted; };
    }
    // The callback is static and captures this fixture, so it is cleared before the fixture goes
    // away.
    void TearDown() override {
        TuHaoMoney::onClickTuhaoTime = nullptr;
        ChannelFixture::TearDown();
    }
    // The facade and a game manager in a run, then the window from its prefab.
    template <class T>
    T* Open(const char* prefab, const std::string& channel = "desktop", std::map<std::string, std::string> remote = {}) {
        // The channel and remote values must be in place before the facade is made, and both
        // facade and manager exist before the window wakes.
        Configure(channel, std::move(remote));
        facade = MakeFacade();
        gm = engine::GameObject::Create("Game")->AddComponent<GameManager>();
        std::string error;
        engine::GameObject* tmpl = engine::SceneFile::PrefabAsset(prefab, error);
        EXPECT_NE(tmpl, nullptr) << error;
        // A prefab that fails to load gives a null window as well as a failed expectation, so
        // callers can stop with ASSERT_NE.
        engine::GameObject* go = tmpl ? engine::Instantiate(*tmpl) : nullptr;
        Frames(1);
        gm->SetState(EGameState::InProgress);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Ends one case of a table: the window, the facade and the game manager go.
    void Close(engine::Component* window) {
        // The casts give the list one element type. Every pointer is dereferenced, so the window
        // must have opened successfully.
        for (engine::Component* c : {window, static_cast<engine::Component*>(facade), static_cast<engine::Component*>(gm)})
            engine::Object::Destroy(&c->gameObject());
        Frames(1);
    }
    // A button counts as shown only if its parents are active too; an unset reference counts as
    // hidden.
    static bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); }

    // Valid between Open and Close; the next Open replaces both.
    VexorManager* facade = nullptr;
    GameManager* gm = nullptr;
    int giftsCounted = 0;
};

// The upper bound of each tier's draw is inclusive: in scene 1, 0.6 still gives 100 to 200 while
// 0.61 gives 201 to 500.
TEST_F(RewardWindowsTest, CashOfferTiersBySceneAndDraw) {
    struct Case {
        int scene;
        float r;
        int lo, hi;  // hi excluded
    };
    const Case cases[] = {
        {1, 0.0f, 100, 200},     {1, 0.6f, 100, 200},       {1, 0.61f, 201, 500},     {1, 0.95f, 501, 1000},
        {2, 0.6f, 800, 1500},    {2, 0.75f, 1501, 3000},    {2, 0.9f, 3001, 5000},    {2, 0.91f, 5001, 10000},
        {3, 0.5f, 8000, 10000},  {3, 0.7f, 10001, 15000},   {3, 0.85f, 15001, 30000}, {3, 0.95f, 30001, 50000},
        {3, 0.96f, 50001, 80000}, {4, 1.0f, 50001, 80000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << " r " << c.r);
        EXPECT_EQ(GetMoney::RangeByScene(c.scene, c.r), std::make_pair(c.lo, c.hi));
    }
    struct Span {
        int scene, lo, hi;
    };
    // Bounds span all tiers of a scene. Because the upper end is excluded and the next tier starts
    // one higher, scene 1 can draw 199 or 201 but not 200. The checks for 200 and 500 matter for
    // scene 1 only, as the other scenes start at 800 or more.
    for (Span s : {Span{1, 100, 1000}, Span{2, 800, 10000}, Span{3, 8000, 80000}}) {
        for (int i = 0; i < 300; ++i) {
            const int v = GetMoney::GetRandMoneyByScene(s.scene);
            ASSERT_GE(v, s.lo);
            ASSERT_LT(v, s.hi);
            ASSERT_NE(v, 200) << "the gaps between tiers are never drawn";
            ASSERT_NE(v, 500);
        }
    }
    for (Span s : {Span{1, 1000, 3000}, Span{2, 5000, 15000}, Span{3, 30000, 100000}}) {
        for (int i = 0; i < 300; ++i) {
            const int v = TuHaoMoney::GetRandMoneyByScene(s.scene);
            ASSERT_GE(v, s.lo);
            ASSERT_LT(v, s.hi);
        }
    }
}

// Ticks fall about 42, 82 and 122 seconds after opening: a two-second start delay, then every 40
// seconds. The first one comes while the state is Waiting and is lost rather than postponed.
TEST_F(RewardWindowsTest, OffersComeEveryFortySecondsOfARunAndNeverOverlap) {
    GetMoney* offer = Open<GetMoney>("ui/GetMoney");
    ASSERT_NE(offer, nullptr);
    gm->SetState(EGameState::Waiting);
    Seconds(43.0f);
    EXPECT_FALSE(offer->IsShown()) << "no offer before the run starts";
    gm->SetState(EGameState::InProgress);
    Seconds(39.0f);  // the second tick, 82 s in
    ASSERT_TRUE(offer->IsShown());
    EXPECT_FALSE(Shown(offer->one)) << "the plain take comes two seconds late";
    EXPECT_TRUE(Shown(offer->doubleGet));
    EXPECT_EQ(offer->money->text, std::to_string(offer->getMoney));
    EXPECT_TRUE(ADManager::IsAdOpen(VideoData::load_msg));
    // The open window's backdrop takes every press, so the joystick underneath rests.
    engine::GameObject* hit = engine::EventSystem::RaycastUI({20.0f, 20.0f});
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit->transform().IsChildOf(offer->transform()));
    Seconds(2.1f);
    EXPECT_TRUE(Shown(offer->one));

    const int amount = offer->getMoney;
    // This passes the 122-second tick. An unchanged amount shows that the tick did not draw a new
    // offer over the open one.
    Seconds(40.0f);  // the timer fires again while the window is open
    EXPECT_EQ(offer->getMoney, amount);
    offer->OnClickOne();
    EXPECT_FALSE(offer->IsShown());
    // The same point now hits nothing, so the backdrop stops blocking input together with the
    // window.
    EXPECT_EQ(engine::EventSystem::RaycastUI({20.0f, 20.0f}), nullptr);
}

// Zero, negative, non-numeric and absent values all fall back to 40 seconds.
TEST_F(RewardWindowsTest, TheRemoteIntervalReplacesTheDefaultOnlyWhenPositive) {
    struct Case {
        const char* jg;  // nullptr: the lookup fails
        float interval;
    };
    for (const Case& c : {Case{"60", 60.0f}, Case{"0", 40.0f}, Case{"-5", 40.0f}, Case{"abc", 40.0f}, Case{nullptr, 40.0f}}) {
        SCOPED_TRACE(c.jg ? c.jg : "no configuration");
        std::map<std::string, std::string> remote;
        // A null value leaves the map empty, which is how the failed lookup is produced.
        if (c.jg) remote["jg"] = c.jg;
        GetMoney* offer = Open<GetMoney>("ui/GetMoney", "desktop", remote);
        ASSERT_NE(offer, nullptr);
        // Stops half a second short of the first tick, then steps half a second past it. With "60"
        // that means hidden at 61.5 s and shown at 62.5 s.
        Seconds(2.0f + c.interval - 0.5f);
        EXPECT_FALSE(offer->IsShown());
        Seconds(1.0f);
        EXPECT_TRUE(offer->IsShown());
        // The offer has to be closed here, or the next tick could not be told from the window
        // still being open. With "60" the second check is hidden at 121.5 s and shown at 122.5 s.
        offer->OnClickOne();
        Seconds(c.interval - 1.0f);
        EXPECT_FALSE(offer->IsShown());
        Seconds(1.0f);
        EXPECT_TRUE(offer->IsShown()) << "and every interval after";
        Close(offer);
    }
}

// The claim doubles the amount and the income factor multiplies it again, so 2 times 2 pays four
// times the draw. A failed video pays nothing.
TEST_F(RewardWindowsTest, CashOfferClaims) {
    struct Case {
        const char* name;
        const char* channel;
        bool twice;
        AdShowResult video;
        int incomeFactor;
        int paidTimes;  // of the drawn amount
        std::vector<std::string> ads;
    };
    const Case cases[] = {
        {"take", "desktop", false, AdShowResult::Watched(), 1, 1, {"active_plaqueA"}},
        {"take in oppo", "oppo", false, AdShowResult::Watched(), 1, 1, {"active_plaqueB"}},
        {"double", "desktop", true, AdShowResult::Watched(), 1, 2, {"double_mfzs"}},
        {"double with double income", "desktop", true, AdShowResult::Watched(), 2, 4, {"double_mfzs"}},
        {"double, video failed", "desktop", true, AdShowResult::Failed(), 1, 0, {"double_mfzs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetMoney* offer = Open<GetMoney>("ui/GetMoney", c.channel);
        // A fresh presenter drops the ads of the previous case, so Played() lists this case alone.
        presenter = engine::ScriptedAdPresenter{};
        presenter.QueueResult(c.video);
        const int factor = c.incomeFactor;
        // The factor is captured by value because the static function outlives this loop pass.
        Profile::incomeFactor = [factor] { return factor; };
        Profile::instance().dollars = 0;
        offer->Show();
        // The plain take button appears only after two seconds.
        Seconds(2.1f);
        if (c.twice) offer->OnClickDouble();
        else offer->OnClickOne();
        // Ad results arrive on a later frame, not inside the click.
        Frames(2);
        EXPECT_EQ(Profile::instance().dollars, offer->getMoney * c.paidTimes);
        EXPECT_EQ(Played(), c.ads);
        EXPECT_EQ(offer->IsShown(), c.paidTimes == 0) << "a failed video leaves the offer open";
        // The message strip is closed in every case, even when the failed video leaves the offer
        // itself open.
        EXPECT_FALSE(ADManager::IsAdOpen(VideoData::load_msg));
        Close(offer);
    }
}

// Counting goes with closing the window, not with payment: declining closes and counts without
// paying, while a video closed early does neither and leaves the gift open for another try.
TEST_F(RewardWindowsTest, AGiftIsPaidOnlyAfterAVideoAndCountsEitherWay) {
    struct Case {
        const char* name;
        bool take;
        AdShowResult video;
        bool paid, counted;
        std::vector<std::string> ads;
    };
    const Case cases[] = {
        {"declined", false, AdShowResult::Watched(), false, true, {"pause"}},
        {"taken", true, AdShowResult::Watched(), true, true, {"skin_mfzs"}},
        {"video closed early", true, AdShowResult::ClosedEarly(), false, false, {"skin_mfzs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TuHaoMoney* gift = Open<TuHaoMoney>("ui/TuHaoMoney");
        ASSERT_NE(gift, nullptr);
        presenter = engine::ScriptedAdPresenter{};
        presenter.QueueResult(c.video);
        Profile::instance().dollars = 0;
        giftsCounted = 0;
        gift->Show();
        ASSERT_TRUE(gift->IsShown());
        Seconds(2.1f);
        if (c.take) gift->OnClickDouble();
        else gift->OnClickOne();
        Frames(2);
        EXPECT_EQ(Profile::instance().dollars, c.paid ? gift->getMoney : 0);
        EXPECT_EQ(giftsCounted, c.counted ? 1 : 0);
        EXPECT_EQ(gift->IsShown(), !c.counted);
        EXPECT_EQ(Played(), c.ads);
        Close(gift);
    }
}

// Opening the dialog swaps the start screen's mini video for the message strip, and cancelling
// swaps them back.
TEST_F(RewardWindowsTest, TheBackKeyOpensOurExitDialog) {
    ExitPanelScript* exit = Open<ExitPanelScript>("ui/ExitPanel");
    ASSERT_NE(exit, nullptr);
    gm->SetState(EGameState::Waiting);  // the start hint is up
    EXPECT_FALSE(exit->gameObject().activeSelf()) << "hidden until asked for";
    // The facade was made before the window, yet it already holds the panel although the panel is
    // inactive.
    EXPECT_EQ(facade->m_exitPanel.get(), &exit->gameObject());
    facade->OnShowWb();

    // Press and release are fed on separate frames, so each is seen by an update.
    engine::Input::FeedKey(engine::KeyCode::Escape, true);
    Frames(1);
    engine::Input::FeedKey(engine::KeyCode::Escape, false);
    Frames(1);
    ASSERT_TRUE(exit->gameObject().activeSelf());
    EXPECT_FALSE(ADManager::IsAdOpen(VideoData::mini_video));
    EXPECT_TRUE(ADManager::IsAdOpen(VideoData::load_msg));

    exit->m_cancelBtn->Click();
    EXPECT_FALSE(exit->gameObject().activeSelf());
    EXPECT_FALSE(ADManager::IsAdOpen(VideoData::load_msg));
    EXPECT_TRUE(ADManager::IsAdOpen(VideoData::mini_video)) << "back on the start screen";
    EXPECT_TRUE(ADManager::IsAdOpen(VideoData::banner));
    EXPECT_FALSE(engine::Kvel::ToolManager::IsExitRequested());

    // The panel is reopened directly, since only the confirm button is under test now.
    exit->gameObject().SetActive(true);
    exit->m_sureBtn->Click();
    EXPECT_TRUE(engine::Kvel::ToolManager::IsExitRequested());
}

}  // namespace
