/*
 * Runs the game's HUD and its four countdowns: the day, double income, extra speed and the gift.
 * Their end times are kept in PlayerPrefs as date text, so they carry on after a restart of the
 * game. Each Restart method stops the coroutine of its name and starts a new one from the stored
 * end, so a new end must be stored before the restart. Update derives what is visible from the
 * game's state and starts a new day when DayCountdown has raised its flag. Awake installs hooks
 * through which the profile, the game manager and the gift window reach the HUD.
 */
#include "ui/UIGame.h"

#include <cstdio>

#include "core/GameManager.h"
#include "core/Utils.h"
#include "monetization/TuHaoMoney.h"
#include "monetization/VexorManager.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PlayerPrefs.h"

namespace game {

namespace {

// Made once: most of these names are too long to be kept inside a string, and the gift's
// countdown reads and writes them while the game runs.
const std::string kIsNewDay = "isNewDay";
const std::string kGetTuhaoTime = "GetTuhaoTime";
const std::string kNextDayTime = "NextDayTime";
const std::string kNextTuHaoShowTime = "NextTuHaoShowTime";
const std::string kNextSpeedTime = "NextSpeedTime";
const std::string kNextChanllengeTime = "NextChanllengeTime";
constexpr int kLevel2Price = 6000;
constexpr int kLevel3Price = 100000;

// A time in its stored form, "MM/DD/YYYY hh:mm:ss".
void FormatDate(std::time_t t, char (&buf)[64]) {
    std::tm tm{};
    localtime_r(&t, &tm);
    // A tm counts months from 0 and years from 1900, so month 0 and year 124 are written as 01 and
    // 2024.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Writes `out` only on success. ReadDate and Now rely on this to keep the value they put there
// beforehand.
bool ParseDate(const char* text, std::time_t& out) {
    int mo = 0, d = 0, y = 0, h = 0, mi = 0, s = 0;
    char tail = 0;
    // The final %c catches trailing text: "01/02/2024 10:00:00" fills six fields, while one more
    // character makes it seven and the text is refused.
    if (std::sscanf(text, "%2d/%2d/%4d %2d:%2d:%2d%c", &mo, &d, &y, &h, &mi, &s, &tail) != 6) return false;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || y < 1970 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
        return false;
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // A negative flag lets mktime work out whether daylight saving applies on that date. With 0,
    // times in summer could come out an hour off.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return false;
    out = t;
    return true;
}

// Dates go to and from the store through one kept string: the countdowns read and write
// them while the game runs, and a date is too long to sit inside a string of its own.
std::string& DateText() {
    static std::string text;
    return text;
}

void WriteDate(const std::string& key, std::time_t t) {
    char buf[64];
    FormatDate(t, buf);
    DateText().assign(buf);
    engine::PlayerPrefs::SetString(key, DateText());
}

// Reads a stored date, or `fallback` when missing or unreadable, and stores what it read.
std::time_t ReadDate(const std::string& key, std::time_t fallback) {
    std::time_t t = fallback;
    if (engine::PlayerPrefs::ReadString(key, DateText())) ParseDate(DateText().c_str(), t);
    // Storing the result at once pins a fallback such as "now plus the wait". Otherwise each read
    // would compute a later end and the wait would never run out.
    WriteDate(key, t);
    return t;
}

VexorManager* Channel() { return VexorManager::instance.get(); }

GameManager* Manager() { return GameManager::singleton.get(); }

}  // namespace

std::time_t UIGame::Now() {
    // When `clock` is set it replaces the system time, and everything that asks Now follows it.
    const std::time_t t = clock ? clock() : std::time(nullptr);
    // Through the stored form, so "now" compares exactly with stored times.
    std::time_t back = t;
    char buf[64];
    FormatDate(t, buf);
    ParseDate(buf, back);
    return back;
}

std::string UIGame::FormatDateTime(std::time_t t) {
    char buf[64];
    FormatDate(t, buf);
    return buf;
}

bool UIGame::ParseDateTime(const std::string& text, std::time_t& out) { return ParseDate(text.c_str(), out); }

// Hours are taken modulo 24, so 3725 gives "01:02:05" and 90125, a day more, gives the same text.
std::string UIGame::FormatCountdown(int seconds) {
    const int h = (seconds / 3600) % 24, m = (seconds / 60) % 60, s = seconds % 60;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

std::time_t UIGame::EndOfDay(std::time_t now) {
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 59;
    // localtime_r has filled in the flag for `now`, but daylight saving may change before the
    // evening, so mktime has to decide again.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

// This getter and the three below also write: ReadDate stores the date it returns, so the first
// call fixes the default.
std::time_t UIGame::NextDayTime() { return ReadDate(kNextDayTime, EndOfDay(Now())); }
void UIGame::SetNextDayTime(std::time_t t) { WriteDate(kNextDayTime, t); }
std::time_t UIGame::NextTuHaoShowTime() { return ReadDate(kNextTuHaoShowTime, Now() + kTuHaoSeconds); }
void UIGame::SetNextTuHaoShowTime(std::time_t t) { WriteDate(kNextTuHaoShowTime, t); }
// The default is the present moment, so a boost that was never granted counts as already over. The
// same holds for NextChanllengeTime.
std::time_t UIGame::NextSpeedTime() { return ReadDate(kNextSpeedTime, Now()); }
void UIGame::SetNextSpeedTime(std::time_t t) { WriteDate(kNextSpeedTime, t); }
std::time_t UIGame::NextChanllengeTime() { return ReadDate(kNextChanllengeTime, Now()); }
void UIGame::SetNextChanllengeTime(std::time_t t) { WriteDate(kNextChanllengeTime, t); }
int UIGame::isNewDay() { return engine::PlayerPrefs::GetInt(kIsNewDay, 0); }
void UIGame::SetIsNewDay(int v) { engine::PlayerPrefs::SetInt(kIsNewDay, v); }
int UIGame::GetTuhaoTime() { return engine::PlayerPrefs::GetInt(kGetTuhaoTime, 0); }
void UIGame::SetGetTuhaoTime(int v) { engine::PlayerPrefs::SetInt(kGetTuhaoTime, v); }

int UIGame::DailyGiftLimit(int sceneIndex) { return sceneIndex == 1 ? 10 : sceneIndex == 2 ? 15 : 20; }

// Without an active scene the index is -1, which falls to the last limit, 20. In scene 1 a count
// of 9 leaves one more gift and 10 leaves none.
bool UIGame::GetHasTime() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return GetTuhaoTime() < DailyGiftLimit(scene ? scene->buildIndex : -1);
}

void UIGame::Awake() {
    if (!instance) instance = this;
    // Only the HUD held in `instance` installs the hooks. They look it up on each call instead of
    // capturing this, so once it is gone the income factor is 1 and the other two do nothing.
    if (instance.get() != this) return;
    Profile::incomeFactor = [] {
        UIGame* hud = instance.get();
        return hud ? hud->doubleCoin : 1;
    };
    GameManager::onCheckShowTuHao = [] {
        if (UIGame* hud = instance.get()) hud->OnCheckShowTuHao();
    };
    TuHaoMoney::onClickTuhaoTime = [] {
        if (UIGame* hud = instance.get()) hud->OnClickTuhaoTime();
    };
}

void UIGame::OnDestroy() {
    // A duplicate HUD must not clear the hooks that belong to the one in `instance`.
    if (instance.raw() != this) return;
    Profile::incomeFactor = nullptr;
    GameManager::onCheckShowTuHao = nullptr;
    TuHaoMoney::onClickTuhaoTime = nullptr;
}

// A tuhaoLeft_ of -1 means that no gift countdown is running. A stale positive value would make
// OnClickTuhao announce a wait that nobody is counting.
void UIGame::OnEnable() {
    // Countdowns do not outlive a deactivation.
    tuhaoLeft_ = -1;
    OnCheckLevelLock();
}

void UIGame::Start() {
    // Each change of dollars refreshes the level locks. The callback tests its reference, since
    // the HUD may be gone when the event is raised.
    if (GameManager* gm = Manager()) gm->m_changeDollar.Subscribe(this, [self = engine::Ref<UIGame>(this)] {
        if (self) self->OnCheckLevelLock();
    });
    if (VexorManager* v = Channel()) {
        v->OnShowWb();
        v->ShowAdBanner();
        if (doubleBtn) v->CheckAdReady("home_mfzs", &doubleBtn->gameObject());
        if (addSpeedBtn) v->CheckAdReady("home_mfzs", &addSpeedBtn->gameObject());
    }
    RestartDoubleCountdown();
    RestartSpeedCountdown();
    // The day runs out at the stored end of day, also on a fresh install (today at
    // 23:59:59) and when the game was closed over midnight.
    RestartDayCountdown();
}

void UIGame::Update() {
    GameManager* gm = Manager();
    const bool waiting = gm && gm->IsWaiting();
    // Waiting for the first tap counts as playing here, so the money panel and buttons are already
    // visible then.
    const bool playing = waiting || (gm && gm->IsInProgress());
    Show(tutorial, waiting);
    Show(settingsButton, playing);
    if (textMoney) {
        // The parent is switched rather than the text, so the whole panel disappears with it.
        if (engine::Transform* panel = textMoney->transform().parent()) panel->gameObject().SetActive(playing);
        textMoney->text = Utils::AbbreviateNumber(static_cast<float>(Profile::instance().dollars));
    }
    Profile& p = Profile::instance();
    const LevelCache* cache = p.levelCache();
    const bool opened = cache && cache->hasOpenedQuests;
    Show(questButton, playing && p.hasActivatedQuests);
    Show(questHandIcon, playing && p.hasActivatedQuests && !opened);
    Show(questImportantIcon, playing && (!opened || (hasClaimableQuest && hasClaimableQuest())));
    // Without a callback the staff count is 0, which leaves the market open. The two tests below
    // are exact opposites: either the button works or the full sign shows.
    const int staff = assistantsCount ? assistantsCount() : 0;
    if (marketBtn) marketBtn->interactable = staff < kMaxStaff;
    Show(marketFull, staff > kMaxStaff - 1);
    if (tuhaoBtn) tuhaoBtn->gameObject().SetActive(GetHasTime());
    // DayCountdown raises this flag. The new end of day must be stored before the restart, because
    // the countdown reads it; with the old end it would finish without waiting and raise the flag
    // again.
    if (isNewDay() == 1) {
        SetIsNewDay(0);
        SetNextDayTime(EndOfDay(Now()));
        SetGetTuhaoTime(0);
        RestartDayCountdown();
    }
}

void UIGame::Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// The coroutine outlives the call, so its arguments are taken by value. `left` is a bare pointer,
// and what it points to must last as long as the coroutine runs.
engine::Coroutine UIGame::Countdown(std::time_t end, engine::Ref<engine::Text> label, std::function<void()> onEnd,
                                    int* left) {
    if (label) label->gameObject().SetActive(true);
    // The clock is read once and the rest is counted in waits of one second. With 3 seconds to go
    // the label shows 3, 2, 1 and 0 after three waits; an end already past shows 0 and finishes
    // without waiting.
    long long toGo = static_cast<long long>(end - Now());
    for (;;) {
        const int shown = static_cast<int>(toGo > 0 ? toGo : 0);
        if (label) label->text = FormatCountdown(shown);
        if (left) *left = shown;
        if (toGo <= 0) break;
        co_await engine::WaitForSeconds{1.0f};
        --toGo;
    }
    // Reset before onEnd, so that the callback already finds the countdown marked as over.
    if (left) *left = -1;
    if (label) label->gameObject().SetActive(false);
    if (onEnd) onEnd();
}

// Only raises the stored flag and leaves the new day's setup to Update. If the day ended while the
// game was closed, the loop is skipped and the flag goes up without a wait.
engine::Coroutine UIGame::DayCountdown() {
    long long left = static_cast<long long>(NextDayTime() - Now());
    while (left > 0) {
        co_await engine::WaitForSeconds{1.0f};
        --left;
    }
    SetIsNewDay(1);
}

void UIGame::RestartDoubleCountdown() {
    StopCoroutine("double");
    // The factor is set without looking at the end time. If that has passed, Countdown goes
    // straight to its ending, which puts the factor back to 1.
    doubleCoin = 2;
    StartCoroutine("double", Countdown(NextChanllengeTime(), doubleTime, [this] { doubleCoin = 1; }));
}

void UIGame::RestartSpeedCountdown() {
    StopCoroutine("speed");
    if (GameManager* gm = Manager()) gm->addSpeedTime = 1.5f;
    StartCoroutine("speed", Countdown(NextSpeedTime(), addSpeedTime, [] {
        // The manager is looked up again when the time is up, as it may have changed since the
        // start. The factor is reset before the event, so subscribers read 1.0.
        GameManager* gm = Manager();
        if (!gm) return;
        gm->addSpeedTime = 1.0f;
        if (gm->m_addSpeedByAd.HasSubscribers()) gm->m_addSpeedByAd.Raise();
    }));
}

void UIGame::RestartTuHaoCountdown() {
    StopCoroutine("tuhao");
    // A stopped coroutine never reaches its own ending, so the remaining time has to be cleared by
    // hand.
    tuhaoLeft_ = -1;
    StartCoroutine("tuhao", Countdown(
                                NextTuHaoShowTime(), tuhaoTime,
                                [] {
                                    if (TuHaoMoney* gift = TuHaoMoney::singleton.get()) gift->Show();
                                },
                                &tuhaoLeft_));
}

void UIGame::RestartDayCountdown() {
    StopCoroutine("day");
    StartCoroutine("day", DayCountdown());
}

// Time still left is kept: with 100 seconds to go the new end is 100 seconds plus kBoostSeconds
// from now. A boost that is over starts again from now.
std::time_t UIGame::ExtendBoost(std::time_t end) {
    const std::time_t now = Now();
    return (end < now ? now : end) + kBoostSeconds;
}

void UIGame::GrantDoubleCoin() {
    SetNextChanllengeTime(ExtendBoost(NextChanllengeTime()));
    RestartDoubleCountdown();
}

void UIGame::GrantAddSpeed() {
    // The factor is set before the event, so subscribers read 1.5. Without any,
    // RestartSpeedCountdown still sets it below.
    if (GameManager* gm = Manager(); gm && gm->m_addSpeedByAd.HasSubscribers()) {
        gm->addSpeedTime = 1.5f;
        gm->m_addSpeedByAd.Raise();
    }
    SetNextSpeedTime(ExtendBoost(NextSpeedTime()));
    RestartSpeedCountdown();
}

// The boost is granted only in the channel's callback, so without a channel the click does
// nothing.
void UIGame::OnClickDoubleCoin() {
    if (VexorManager* v = Channel()) v->OnShowAd("home_mfzs", [self = engine::Ref<UIGame>(this)] {
        if (self) self->GrantDoubleCoin();
    });
}

void UIGame::OnClickAddSpeed() {
    if (VexorManager* v = Channel()) v->OnShowAd("dj_mfzs", [self = engine::Ref<UIGame>(this)] {
        if (self) self->GrantAddSpeed();
    });
}

// Once the day's gift limit is reached no countdown starts.
void UIGame::OnCheckShowTuHao() {
    if (GetHasTime()) RestartTuHaoCountdown();
}

void UIGame::OnClickTuhao() {
    TuHaoMoney* gift = TuHaoMoney::singleton.get();
    if (gift && gift->IsShown()) return;
    // A positive value means the countdown is running: 65 gives the tip "00:01:05后领取礼包".
    if (tuhaoLeft_ > 0) {
        ShowTip(FormatCountdown(tuhaoLeft_) + "后领取礼包");
        return;
    }
    const GameManager* gm = Manager();
    if (!gm || !gm->IsInProgress()) {
        ShowTip("开始经营后开始倒计时");
        return;
    }
    // Run out while nothing could open it: open it now.
    if (gift) gift->Show();
}

// The count goes up before GetHasTime is asked. In scene 1 the tenth gift brings it to 10, so no
// further countdown starts and Update hides the button.
void UIGame::OnClickTuhaoTime() {
    SetNextTuHaoShowTime(Now() + kTuHaoSeconds);
    SetGetTuhaoTime(GetTuhaoTime() + 1);
    if (GetHasTime()) RestartTuHaoCountdown();
}

void UIGame::OnCheckLevelLock() {
    std::vector<LevelCache>& caches = Profile::instance().levelCacheItems;
    // Entry 1 of the caches belongs to level 2 and entry 2 to level 3. If the entry is missing,
    // the lock stays as it is.
    if (level2Lock && caches.size() > 1) level2Lock->SetActive(!caches[1].isCompleted);
    if (level3Lock && caches.size() > 2) level3Lock->SetActive(!caches[2].isCompleted);
}

void UIGame::ShowTip(const std::string& tip) {
    if (VexorManager* v = Channel()) v->ShowTip(tip);
}

// Any level other than 2 is treated as level 3.
void UIGame::OnClickLevelLock(int level) {
    Profile& p = Profile::instance();
    const bool second = level == 2;
    const int price = second ? kLevel2Price : kLevel3Price;
    const size_t index = second ? 1 : 2;
    // Exactly the price is enough: for level 2, 5999 is refused and 6000 accepted.
    if (p.dollars < price) {
        ShowTip("金币不足");
        return;
    }
    p.RemoveDollars(price);
    // This mark keeps the lock hidden later, since OnCheckLevelLock shows it again for a level
    // that is not completed.
    if (index < p.levelCacheItems.size()) p.levelCacheItems[index].isCompleted = true;
    ShowTip("解锁成功");
    if (second) OnCheckLevelLock();
    Show(second ? level2Lock : level3Lock, false);
}

// The target and the direction are put in the profile before the load, so they are in place when
// "Main" starts. GoToLastLevel differs only in the direction.
void UIGame::GoToNextLevel(int targetLevel) {
    Profile& p = Profile::instance();
    p.level = targetLevel;
    p.moveLevelType = EMoveLevelType::Next;
    engine::SceneManager::LoadScene("Main");
}

void UIGame::GoToLastLevel(int targetLevel) {
    Profile& p = Profile::instance();
    p.level = targetLevel;
    p.moveLevelType = EMoveLevelType::Previous;
    engine::SceneManager::LoadScene("Main");
}

// The hook is optional; while it is unset the click has no effect.
void UIGame::OnClickPeopleMarket() {
    if (openPeopleMarket) openPeopleMarket();
}

void UIGame::OnClickPeopleFit() {
    if (openPeopleFit) openPeopleFit();
}

// Hooks such as `clock`, `assistantsCount` and `openPeopleMarket` are not registered, nor is
// tuhaoLeft_, which the gift countdown maintains.
FORECOURT_TYPE(UIGame, engine::Behaviour) {
    t.Field("tutorial", &UIGame::tutorial);
    t.Field("textMoney", &UIGame::textMoney);
    t.Field("settingsButton", &UIGame::settingsButton);
    t.Field("questButton", &UIGame::questButton);
    t.Field("questHandIcon", &UIGame::questHandIcon);
    t.Field("questImportantIcon", &UIGame::questImportantIcon);
    t.Field("level2Lock", &UIGame::level2Lock);
    t.Field("level3Lock", &UIGame::level3Lock);
    t.Field("level2LockBtn", &UIGame::level2LockBtn);
    t.Field("level3LockBtn", &UIGame::level3LockBtn);
    t.Field("doubleCoin", &UIGame::doubleCoin);
    t.Field("doubleTime", &UIGame::doubleTime);
    t.Field("tuhaoTime", &UIGame::tuhaoTime);
    t.Field("addSpeedTime", &UIGame::addSpeedTime);
    t.Field("doubleBtn", &UIGame::doubleBtn);
    t.Field("tuhaoBtn", &UIGame::tuhaoBtn);
    t.Field("addSpeedBtn", &UIGame::addSpeedBtn);
    t.Field("marketBtn", &UIGame::marketBtn);
    t.Field("marketFull", &UIGame::marketFull);
    t.Method("OnClickDoubleCoin", &UIGame::OnClickDoubleCoin);
    t.Method("OnClickAddSpeed", &UIGame::OnClickAddSpeed);
    t.Method("OnClickLevelLock", &UIGame::OnClickLevelLock);
    t.Method("GoToNextLevel", &UIGame::GoToNextLevel);
    t.Method("GoToLastLevel", &UIGame::GoToLastLevel);
    t.Method("OnClickPeopleMarket", &UIGame::OnClickPeopleMarket);
    t.Method("OnClickPeopleFit", &UIGame::OnClickPeopleFit);
    t.Method("OnClickTuhaoTime", &UIGame::OnClickTuhaoTime);
    t.Method("OnClickTuhao", &UIGame::OnClickTuhao);
}

}  // namespace game
