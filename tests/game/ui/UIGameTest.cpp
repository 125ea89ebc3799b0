/*
 * Exercises the in-game HUD against a clock that the tests move themselves: timed income and speed
 * boosts, the daily gift and its countdown, level locks, the staff limit and the cash display. End
 * times are kept as text in PlayerPrefs, so a test mimics a game that was closed by storing one
 * and moving now before it builds the HUD. Videos answer between frames, hence the frames after a
 * click. Results are read from labels, active flags, Profile and the UIGame getters.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "monetization/TuHaoMoney.h"
#include "persistence/Profile.h"
#include "platform/store/PlayerPrefs.h"

namespace game {
namespace {

using fixtures::HudFixture;

class UIGameTest : public HudFixture {};

TEST_F(UIGameTest, DoubleIncomeVideosAddAMinuteEachFromTheLaterOfNowAndTheEnd) {
    MakeHud();
    EXPECT_EQ(hud->doubleCoin, 1);
    EXPECT_FALSE(hud->doubleTime->gameObject().activeSelf());

    hud->OnClickDoubleCoin();
    Frames(2);  // the video answers between frames
    EXPECT_EQ(hud->doubleCoin, 2);
    EXPECT_TRUE(hud->doubleTime->gameObject().activeSelf());
    EXPECT_EQ(hud->doubleTime->text, "00:01:00");
    Pass(1);
    EXPECT_EQ(hud->doubleTime->text, "00:00:59");

    hud->OnClickDoubleCoin();
    Frames(2);
    // The first video ends at T + 60. One second later the second adds 60 to that end, not to now,
    // giving T + 120, which is now - 1 + 120; 119 s are left, shown as 00:01:59.
    EXPECT_EQ(UIGame::NextChanllengeTime(), now - 1 + 120);
    EXPECT_EQ(hud->doubleTime->text, "00:01:59");

    Pass(118);
    EXPECT_EQ(hud->doubleCoin, 2);
    Pass(2);
    EXPECT_EQ(hud->doubleCoin, 1);
    EXPECT_FALSE(hud->doubleTime->gameObject().activeSelf());
}

TEST_F(UIGameTest, ACreditDuringTheDoubleIncomeBoostIsDoubled) {
    MakeHud();
    Profile::instance().dollars = 0;
    hud->GrantDoubleCoin();
    Profile::instance().AddDollars(100);
    EXPECT_EQ(Profile::instance().dollars, 200);
}

TEST_F(UIGameTest, FailedVideoGrantsNothing) {
    Configure("desktop");
    MakeFacade();
    presenter.defaultResult = engine::AdShowResult::Failed();
    MakeHud();
    hud->OnClickDoubleCoin();
    hud->OnClickAddSpeed();
    Frames(3);
    EXPECT_EQ(hud->doubleCoin, 1);
    EXPECT_FLOAT_EQ(gm->addSpeedTime, 1.0f);
}

// A boost stored with 30 s left, and the game started again `closedFor` seconds later.
struct ResumeCase {
    bool speed;
    int closedFor;
    bool running;
    const char* label;
};

class UIGameResumeTest : public HudFixture, public ::testing::WithParamInterface<ResumeCase> {};

TEST_P(UIGameResumeTest, ABoostResumesByTheWallClockOrEndsAtOnce) {
    const ResumeCase c = GetParam();
    if (c.speed) UIGame::SetNextSpeedTime(now + 30);
    else UIGame::SetNextChanllengeTime(now + 30);
    // Moving the clock stands in for the closed time: 30 s stored and 10 s away leave 20 s; after
    // exactly 30 s nothing is left and the boost counts as ended.
    now += c.closedFor;
    Configure("desktop");
    MakeFacade();
    // The manager is made before the HUD so that the listener is already subscribed when the HUD
    // looks up the stored boost.
    gm = engine::GameObject::Create("Game")->AddComponent<GameManager>();
    int notified = 0;
    float factorSeen = 0.0f;
    gm->m_addSpeedByAd.Subscribe(nullptr, [&] {
        ++notified;
        // Read inside the callback, to show that the factor is already back at 1 when listeners
        // hear of the end.
        factorSeen = gm->addSpeedTime;
    });
    MakeHud();
    engine::Text* label = c.speed ? hud->addSpeedTime.get() : hud->doubleTime.get();
    EXPECT_EQ(label->gameObject().activeSelf(), c.running);
    if (c.running) EXPECT_EQ(label->text, c.label);
    if (c.speed) {
        EXPECT_FLOAT_EQ(gm->addSpeedTime, c.running ? 1.5f : 1.0f);
        // A running boost is picked up silently; an expired one tells its listeners once.
        EXPECT_EQ(notified, c.running ? 0 : 1);
        if (!c.running) EXPECT_FLOAT_EQ(factorSeen, 1.0f);
    } else {
        EXPECT_EQ(hud->doubleCoin, c.running ? 2 : 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UIGameResumeTest,
                         ::testing::Values(ResumeCase{false, 10, true, "00:00:20"}, ResumeCase{false, 40, false, ""},
                                           ResumeCase{true, 10, true, "00:00:20"}, ResumeCase{true, 30, false, ""}));

TEST_F(UIGameTest, SpeedVideoNotifiesAtStartAndEnd) {
    MakeHud();
    std::vector<float> seen;
    gm->m_addSpeedByAd.Subscribe(nullptr, [&] { seen.push_back(gm->addSpeedTime); });
    hud->OnClickAddSpeed();
    Frames(2);
    // Comparing the whole list also catches a notification too many, or one sent before the factor
    // changed.
    EXPECT_EQ(seen, std::vector<float>{1.5f});
    EXPECT_EQ(hud->addSpeedTime->text, "00:01:00");
    Pass(61);
    EXPECT_EQ(seen, (std::vector<float>{1.5f, 1.0f}));
}

struct GiftCase {
    int scene;
    int taken;
    bool more;
};

class UIGameGiftTest : public HudFixture, public ::testing::WithParamInterface<GiftCase> {};

TEST_P(UIGameGiftTest, TheDailyGiftLimitFollowsTheSceneIndex) {
    const GiftCase c = GetParam();
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Level " + std::to_string(c.scene)));
    UIGame::SetGetTuhaoTime(c.taken);
    MakeHud();
    EXPECT_EQ(UIGame::GetHasTime(), c.more);
    EXPECT_EQ(hud->tuhaoBtn->gameObject().activeSelf(), c.more);
}

// Each limit is tried one gift below and right at it: 10, 15 and 20 gifts for scenes 1, 2 and 3,
// that is 5 + 5 x scene.
INSTANTIATE_TEST_SUITE_P(Cases, UIGameGiftTest,
                         ::testing::Values(GiftCase{1, 9, true}, GiftCase{1, 10, false}, GiftCase{2, 14, true},
                                           GiftCase{2, 15, false}, GiftCase{3, 19, true}, GiftCase{3, 20, false}));

// The gift window, closed, with nothing but its panel.
TuHaoMoney* MakeGift() {
    engine::GameObject* giftGo = engine::GameObject::Create("Gift");
    giftGo->SetActive(false);
    auto* gift = giftGo->AddComponent<TuHaoMoney>();
    gift->panel = engine::GameObject::Create("GiftPanel");
    gift->panel->SetActive(false);
    giftGo->SetActive(true);
    return gift;
}

TEST_F(UIGameTest, TheGiftWindowOpensWhenItsCountdownEndsAndTheLastGiftStopsIt) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Level 1"));
    TuHaoMoney* gift = MakeGift();
    MakeHud();
    gm->Play();
    EXPECT_EQ(hud->tuhaoTime->text, "00:03:00");
    Pass(181);
    EXPECT_TRUE(gift->IsShown());
    EXPECT_FALSE(hud->tuhaoTime->gameObject().activeSelf());

    // The window reports back: a new countdown, until the day's tenth gift.
    gift->panel->SetActive(false);
    UIGame::SetGetTuhaoTime(8);
    // Stands for the window's report of a gift taken. It raises the count from 8 to 9, which
    // leaves one gift and starts a new countdown; the next report makes 10 and starts none.
    TuHaoMoney::onClickTuhaoTime();
    EXPECT_EQ(UIGame::GetTuhaoTime(), 9);
    EXPECT_TRUE(hud->tuhaoTime->gameObject().activeSelf());
    Pass(181);
    EXPECT_TRUE(gift->IsShown());
    gift->panel->SetActive(false);
    TuHaoMoney::onClickTuhaoTime();
    EXPECT_EQ(UIGame::GetTuhaoTime(), 10);
    EXPECT_FALSE(hud->tuhaoTime->gameObject().activeSelf());
    // Longer than a full countdown of 180 s, so one left running would have opened the window.
    Pass(200);
    EXPECT_FALSE(gift->IsShown());
}

TEST_F(UIGameTest, TheGiftButtonTellsHowLongTheGiftIsAwayAndOpensOneThatIsDue) {
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Level 1"));
    TuHaoMoney* gift = MakeGift();
    MakeHud();
    hud->OnClickTuhao();
    EXPECT_EQ(tip->text, "开始经营后开始倒计时");
    gm->Play();
    Pass(1);
    hud->OnClickTuhao();
    EXPECT_EQ(tip->text, "00:02:59后领取礼包") << "the time the label shows";
    EXPECT_FALSE(gift->IsShown());

    Pass(180);
    ASSERT_TRUE(gift->IsShown());
    // Emptied first, so that any text found afterwards would have to come from this click.
    tip->text.clear();
    hud->OnClickTuhao();
    EXPECT_TRUE(gift->IsShown());
    EXPECT_EQ(tip->text, "") << "nothing over an open gift";
    // Run out with the window shut and not reported back: the button opens it.
    gift->panel->SetActive(false);
    hud->OnClickTuhao();
    EXPECT_TRUE(gift->IsShown());
    EXPECT_EQ(UIGame::GetTuhaoTime(), 0) << "only the window's answer counts a gift";
}

TEST_F(UIGameTest, TheDayEndsAtItsStoredEndAndResetsTheGiftCount) {
    // A fresh install just before midnight: the first day counts down to today's end.
    now = UIGame::EndOfDay(now) - 2;
    UIGame::SetGetTuhaoTime(7);
    MakeHud();
    // On a first start the stored end is the end of the current day, two seconds ahead, and not a
    // day from now.
    EXPECT_EQ(engine::PlayerPrefs::GetString("NextDayTime"), UIGame::FormatDateTime(now + 2));
    Pass(1);
    EXPECT_EQ(UIGame::GetTuhaoTime(), 7);
    // The clock now goes one second past the stored end: the count is cleared, the new-day flag is
    // back at 0 and the next end belongs to the new day.
    Pass(2);
    Frames();
    EXPECT_EQ(UIGame::GetTuhaoTime(), 0);
    EXPECT_EQ(UIGame::isNewDay(), 0);
    EXPECT_EQ(UIGame::NextDayTime(), UIGame::EndOfDay(now));
}

TEST_F(UIGameTest, AGameClosedOverMidnightResetsTheGiftCountAtStart) {
    // A day end one hour in the past is what a game finds that was closed over midnight.
    UIGame::SetNextDayTime(now - 3600);
    UIGame::SetGetTuhaoTime(10);
    MakeHud();
    Frames();
    EXPECT_EQ(UIGame::GetTuhaoTime(), 0);
}

struct LockCase {
    int level;
    int dollars;
    int left;
    bool unlocked;
    const char* tip;
};

class UIGameLockTest : public HudFixture, public ::testing::WithParamInterface<LockCase> {};

TEST_P(UIGameLockTest, LevelLocksSellAtTheirPrice) {
    const LockCase c = GetParam();
    MakeHud();
    engine::GameObject* lock2 = engine::GameObject::Create("Lock2");
    engine::GameObject* lock3 = engine::GameObject::Create("Lock3");
    hud->level2Lock = lock2;
    hud->level3Lock = lock3;
    Profile& p = Profile::instance();
    p.dollars = c.dollars;
    hud->OnClickLevelLock(c.level);
    const size_t index = c.level == 2 ? 1 : 2;
    EXPECT_EQ(p.dollars, c.left);
    EXPECT_EQ(p.levelCacheItems[index].isCompleted, c.unlocked);
    EXPECT_EQ((c.level == 2 ? lock2 : lock3)->activeSelf(), !c.unlocked);
    EXPECT_EQ(tip->text, c.tip);
}

// Each price is tried exactly and one dollar short: 6000 for level 2 and 100000 for level 3. A
// refused purchase leaves cash and lock as they were.
INSTANTIATE_TEST_SUITE_P(Cases, UIGameLockTest,
                         ::testing::Values(LockCase{2, 6000, 0, true, "解锁成功"}, LockCase{2, 5999, 5999, false, "金币不足"},
                                           LockCase{3, 100000, 0, true, "解锁成功"},
                                           LockCase{3, 99999, 99999, false, "金币不足"}));

TEST_F(UIGameTest, LocksFollowTheLevelCachesOnEveryCashChange) {
    MakeHud();
    engine::GameObject* lock2 = engine::GameObject::Create("Lock2");
    hud->level2Lock = lock2;
    // Set without telling the HUD; the credit of one dollar is what makes it look at the caches
    // again.
    Profile::instance().levelCacheItems[1].isCompleted = true;
    Profile::instance().AddDollars(1);
    EXPECT_FALSE(lock2->activeSelf());
}

TEST_F(UIGameTest, TwelveStaffMakeTheMarketButtonInert) {
    int staff = 11;
    // The callback reads staff by reference, so raising the local is enough for the HUD to see it
    // in the next frame.
    UIGame::assistantsCount = [&] { return staff; };
    MakeHud();
    EXPECT_TRUE(hud->marketBtn->interactable);
    EXPECT_FALSE(hud->marketFull->activeSelf());
    staff = 12;
    Frames();
    EXPECT_FALSE(hud->marketBtn->interactable);
    EXPECT_TRUE(hud->marketFull->activeSelf());
}

TEST_F(UIGameTest, CashAndStateButtons) {
    MakeHud();
    engine::GameObject* panel = engine::GameObject::Create("Cash");
    engine::GameObject* text = engine::GameObject::Create("Text");
    // The text hangs under a panel because the HUD shows and hides the text's parent, as the last
    // checks confirm.
    text->transform().SetParent(&panel->transform(), false);
    hud->textMoney = text->AddComponent<engine::Text>();
    hud->tutorial = engine::GameObject::Create("Tutorial");
    Profile::instance().dollars = 123456;
    Frames();
    EXPECT_EQ(hud->textMoney->text, "123K");
    EXPECT_TRUE(hud->tutorial->activeSelf());
    gm->Play();
    Frames();
    EXPECT_FALSE(hud->tutorial->activeSelf());
    EXPECT_TRUE(panel->activeSelf());
    gm->SetState(EGameState::Victory);
    Frames();
    EXPECT_FALSE(panel->activeSelf());
}

TEST(UIGameDates, StoredFormRoundTripsAndRejectsOtherText) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so this is 5 January 2027. A tm_isdst of -1
    // leaves daylight saving for mktime to work out in local time.
    tm.tm_year = 2027 - 1900;
    tm.tm_mon = 0;
    tm.tm_mday = 5;
    tm.tm_hour = 7;
    tm.tm_min = 3;
    tm.tm_sec = 9;
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    EXPECT_EQ(UIGame::FormatDateTime(t), "01/05/2027 07:03:09");
    std::time_t back = 0;
    ASSERT_TRUE(UIGame::ParseDateTime("01/05/2027 07:03:09", back));
    EXPECT_EQ(back, t);
    // Refused are an empty text, another date order, month 13, a trailing character and plain
    // words; the whole text has to fit the form.
    for (const char* bad : {"", "2027-01-05 07:03:09", "13/05/2027 07:03:09", "01/05/2027 07:03:09x", "garbage"})
        EXPECT_FALSE(UIGame::ParseDateTime(bad, back)) << bad;
    // 10862 s are 3 h, 1 min and 2 s. Whole days drop out, so 25 h read as one hour.
    EXPECT_EQ(UIGame::FormatCountdown(3 * 3600 + 62), "03:01:02");
    EXPECT_EQ(UIGame::FormatCountdown(25 * 3600), "01:00:00");
}

TEST_F(UIGameTest, AnUnreadableStoredDateReadsAsItsDefaultAndIsRepaired) {
    engine::PlayerPrefs::SetString("NextChanllengeTime", "not a date");
    // The read itself falls back to now and writes that back in the stored form, which the next
    // check looks up.
    EXPECT_EQ(UIGame::NextChanllengeTime(), now);
    EXPECT_EQ(engine::PlayerPrefs::GetString("NextChanllengeTime"), UIGame::FormatDateTime(now));
}

}  // namespace
}  // namespace game
