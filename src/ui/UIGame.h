#pragma once
#include <ctime>
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace game {

// The level's main HUD: the cash, the buttons that fit the game state, the level locks and
// travel buttons, the staff buttons, and the three timed rewards (double income, the speed
// boost and the timed gift). Their end times live in the key-value store rather than the
// profile, so a boost keeps running by the wall clock across restarts.
class UIGame : public engine::Behaviour {
public:
    static inline engine::Ref<UIGame> instance;

    engine::Ref<engine::GameObject> tutorial;
    engine::Ref<engine::Text> textMoney;
    engine::Ref<engine::GameObject> settingsButton;
    engine::Ref<engine::GameObject> questButton, questHandIcon, questImportantIcon;
    engine::Ref<engine::GameObject> level2Lock, level3Lock;
    engine::Ref<engine::Button> level2LockBtn, level3LockBtn;
    int doubleCoin = 1;
    engine::Ref<engine::Text> doubleTime, tuhaoTime, addSpeedTime;
    engine::Ref<engine::Button> doubleBtn, tuhaoBtn, addSpeedBtn;
    engine::Ref<engine::Button> marketBtn;
    engine::Ref<engine::GameObject> marketFull;

    static constexpr int kMaxStaff = 12;
    static constexpr int kBoostSeconds = 60;
    static constexpr int kTuHaoSeconds = 180;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Button bindings.
    void OnClickDoubleCoin();
    void OnClickAddSpeed();
    void OnClickLevelLock(int level);
    void GoToNextLevel(int targetLevel);
    void GoToLastLevel(int targetLevel);
    void OnClickPeopleMarket();
    void OnClickPeopleFit();
    // The gift button: while its countdown runs it tells how long is left (before the run,
    // that the countdown starts with it); once it has run out it opens the gift.
    void OnClickTuhao();

    // Called when a run starts and when the gift window is done.
    void OnCheckShowTuHao();
    void OnClickTuhaoTime();
    // Gifts left today under the active scene's limit (10, 15, then 20 a day).
    static bool GetHasTime();
    static int DailyGiftLimit(int sceneIndex);
    void OnCheckLevelLock();

    // The rewards themselves, as the video's success grants them.
    void GrantDoubleCoin();
    void GrantAddSpeed();

    // Stored values; a missing date is stored with its default the first time it is read.
    static std::time_t NextDayTime();
    static void SetNextDayTime(std::time_t t);
    static std::time_t NextTuHaoShowTime();
    static void SetNextTuHaoShowTime(std::time_t t);
    static std::time_t NextSpeedTime();
    static void SetNextSpeedTime(std::time_t t);
    static std::time_t NextChanllengeTime();
    static void SetNextChanllengeTime(std::time_t t);
    static int isNewDay();
    static void SetIsNewDay(int v);
    static int GetTuhaoTime();
    static void SetGetTuhaoTime(int v);

    // Local time as "MM/dd/yyyy HH:mm:ss", and back (false for any other text).
    static std::string FormatDateTime(std::time_t t);
    static bool ParseDateTime(const std::string& text, std::time_t& out);
    // Whole seconds as "HH:mm:ss", hours of the day part only.
    static std::string FormatCountdown(int seconds);
    // Now in whole seconds; tests replace the clock.
    static std::time_t Now();
    static inline std::function<std::time_t()> clock;
    // Today (by `now`) at 23:59:59 local time.
    static std::time_t EndOfDay(std::time_t now);

    // Seams to windows and counts owned by other parts of the game; unset reads as none.
    static inline std::function<int()> assistantsCount;
    static inline std::function<bool()> hasClaimableQuest;
    static inline std::function<void()> openPeopleMarket, openPeopleFit;

private:
    // Counts down to a stored end time once per second of game time.
    // `left`, when given, follows the seconds still to go (-1 once over).
    engine::Coroutine Countdown(std::time_t end, engine::Ref<engine::Text> label, std::function<void()> onEnd,
                                int* left = nullptr);
    engine::Coroutine DayCountdown();
    void RestartDoubleCountdown();
    void RestartSpeedCountdown();
    void RestartTuHaoCountdown();
    void RestartDayCountdown();
    static std::time_t ExtendBoost(std::time_t end);
    static void ShowTip(const std::string& tip);
    static void Show(const engine::Ref<engine::GameObject>& go, bool on);

    int tuhaoLeft_ = -1;  // seconds to the gift while its countdown runs
};

}  // namespace game
