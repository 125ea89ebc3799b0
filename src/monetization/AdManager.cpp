/*
 * Paces interstitial ads with a countdown and with delayed requests from gameplay, both of which
 * end in TryShow. Start copies the settings of the player's cohort, and the countdown restarts
 * from their maximum delay each time an ad finishes. The two flags keep a second ad or a second
 * delayed request from overlapping the first.
 */
#include "monetization/AdManager.h"

#include "core/ControllerManager.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/sdk/QuarnKit.h"

namespace game {

using engine::QuarnKit;

void AdManager::Awake() {
    // The first instance stays the singleton; later ones do not replace it.
    if (!singleton) singleton = this;
}

const ABAdGroup* AdManager::GetDefaultABGroup() const {
    for (const ABAdGroup& g : abGroups)
        if (g.id == IdGroupDefault) return &g;
    return nullptr;
}

// An exact match on the cohort id wins, then the group named "Default"; null if neither exists,
// which Start turns into the built-in defaults.
const ABAdGroup* AdManager::GetABGroup() const {
    const std::string cohort = QuarnKit::GetPlayerCohort();
    for (const ABAdGroup& g : abGroups)
        if (g.id == cohort) return &g;
    return GetDefaultABGroup();
}

void AdManager::Start() {
    const ABAdGroup* g = GetABGroup();
    group = g ? *g : ABAdGroup{};
    QuarnKit::SetInterstitialAdsDisplayConditions(group.delayInSecondsBeforeFirstInterstitialAd,
                                                  group.minDelayInSecondsBetweenInterstitialAds, 3,
                                                  group.minDelayInSecondsBetweenInterstitialAds);
    nextInterstitialAd = static_cast<float>(group.maxDelayInSecondsBetweenInterstitialAds);
}

void AdManager::Update() {
    // Once the countdown has run out this tries again every frame until the display conditions are
    // met.
    if (nextInterstitialAd <= 0.0f) TryShow();
    else nextInterstitialAd -= engine::Time::deltaTime;
}

void AdManager::TryShow() {
    if (!QuarnKit::AreInterstitialDisplayConditionsMet() || isShowingInterstitialAd) return;
    isShowingInterstitialAd = true;
    nextInterstitialAd = 0.0f;
    // The callback may come after this object is gone, so it holds a reference it can check
    // instead of a bare this.
    engine::Ref<AdManager> self(this);
    QuarnKit::ShowInterstitial([self] {
        AdManager* a = self.get();
        if (!a) return;
        a->isShowingInterstitialAd = false;
        a->nextInterstitialAd = static_cast<float>(a->group.maxDelayInSecondsBetweenInterstitialAds);
        // A touch held when the ad came up must not keep steering.
        if (IInputController* input = ControllerManager::input.get()) input->Reset();
    });
}

void AdManager::ScheduleInterstitialAd(int delay) {
    // Requests made while one is pending are dropped, not queued: a second one 2 s into a 5 s
    // delay neither adds an ad nor moves the first.
    if (!group.canTriggerAds || isScheduledInterstialAd) return;
    isScheduledInterstialAd = true;
    Invoke("ScheduledInterstitialAd", [this] {
        isScheduledInterstialAd = false;
        TryShow();
    }, static_cast<float>(delay));
}

FORECOURT_TYPE(ABAdGroup, ABAdGroup) {
    t.Field("id", &ABAdGroup::id);
    t.Field("canTriggerAds", &ABAdGroup::canTriggerAds);
    t.Field("delayInSecondsBeforeFirstInterstitialAd", &ABAdGroup::delayInSecondsBeforeFirstInterstitialAd).Unit("s");
    t.Field("minDelayInSecondsBetweenInterstitialAds", &ABAdGroup::minDelayInSecondsBetweenInterstitialAds).Unit("s");
    t.Field("maxDelayInSecondsBetweenInterstitialAds", &ABAdGroup::maxDelayInSecondsBetweenInterstitialAds).Unit("s");
}

FORECOURT_TYPE(AdManager, engine::Behaviour) { t.Field("abGroups", &AdManager::abGroups); }

}  // namespace game
