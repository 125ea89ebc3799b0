/*
 * Offers the player money at a regular interval, to be taken once at a click or doubled by
 * watching a video. Start arms the timer after a delay and then asks the server for another
 * period. The amounts come from tiers that depend on the scene and a random draw.
 */
#include "monetization/GetMoney.h"

#include "monetization/VexorManager.h"
#include "monetization/VideoData.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void GetMoney::Awake() {
    if (!singleton) singleton = this;
}

void GetMoney::Start() {
    Invoke("StartOffers", [this] {
        // The default interval starts before the server is asked, so offers come even without a
        // facade or an answer.
        Repeat(kDefaultInterval);
        VexorManager* facade = VexorManager::instance.get();
        if (!facade) return;
        engine::Ref<GetMoney> self(this);
        facade->GetServerConfig("jg", [self](const std::string& value) {
            GetMoney* g = self.get();
            if (!g) return;
            const int seconds = VexorManager::ParseConfigInt(value);
            // A period of 0 or less would fire every frame; such a value keeps the offers
            // coming at the interval already running.
            if (seconds <= 0) {
                engine::Debug::LogWarning("GetMoney: remote interval \"" + value + "\" is not a positive number of seconds; keeping " +
                                          std::to_string(static_cast<int>(g->interval)) + " s");
                return;
            }
            g->Repeat(static_cast<float>(seconds));
        });
    }, kStartDelay);
}

void GetMoney::Repeat(float seconds) {
    interval = seconds;
    // Without the cancel, the old and new timers would both run. The period is also the first
    // delay, so a change restarts the wait in full.
    CancelInvoke("Show");
    InvokeRepeating("Show", [this] { Show(); }, seconds, seconds);
}

const char* GetMoney::VideoPosition() const { return VideoData::v_double_mfzs; }

void GetMoney::OnClickOne() {
    // A click that arrives when the window is not shown pays nothing.
    if (!IsShown()) return;
    VexorManager* facade = VexorManager::instance.get();
    if (facade) facade->OnShowAdPlaqueNoOppo(VideoData::p_active_plaqueA, VexorManager::ActiveSceneIndex());
    Profile::instance().AddDollars(getMoney, EIncomeSource::Offer);
    Hide();
    if (facade) facade->OnHideMSG(VideoData::load_msg);
}

void GetMoney::OnClickDouble() { TakeByVideo(2, nullptr); }

// The first number of each row is the upper bound of its share of r, rising to 1. In scene 1, r =
// 0.7 lies between 0.6 and 0.9 and gives 201 to 500, so larger sums are rarer. Any scene other
// than 1 and 2 uses the last table.
std::pair<int, int> GetMoney::RangeByScene(int sceneId, float r) {
    // Float bounds, as r is a float: 0.6f is what a drawn 0.6 compares against.
    static const Tier first[] = {{0.6f, 100, 200}, {0.9f, 201, 500}, {1.0f, 501, 1000}};
    static const Tier second[] = {{0.6f, 800, 1500}, {0.75f, 1501, 3000}, {0.9f, 3001, 5000}, {1.0f, 5001, 10000}};
    static const Tier later[] = {{0.5f, 8000, 10000},   {0.7f, 10001, 15000}, {0.85f, 15001, 30000},
                                 {0.95f, 30001, 50000}, {1.0f, 50001, 80000}};
    if (sceneId == 1) return Pick(first, r);
    if (sceneId == 2) return Pick(second, r);
    return Pick(later, r);
}

int GetMoney::GetRandMoneyByScene(int sceneId) {
    auto [lo, hi] = RangeByScene(sceneId, engine::Random::Range(0.0f, 1.0f));
    return engine::Random::Range(lo, hi);
}

FORECOURT_TYPE(GetMoney, RewardWindow) {
    t.Method("OnClickOne", &GetMoney::OnClickOne);
    t.Method("OnClickDouble", &GetMoney::OnClickDouble);
}

}  // namespace game
