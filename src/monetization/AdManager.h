#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

// Interstitial pacing for one publisher cohort.
struct ABAdGroup {
    std::string id = "Default";
    bool canTriggerAds = true;  // gameplay moments may schedule an interstitial
    int delayInSecondsBeforeFirstInterstitialAd = 120;
    int minDelayInSecondsBetweenInterstitialAds = 5;
    int maxDelayInSecondsBetweenInterstitialAds = 80;  // our own timer between attempts
};

// Schedules the publisher SDK's interstitials: a timer from the cohort's group, plus attempts
// that gameplay moments (a full or emptied backpack, an upgrade bought) ask for a little later.
class AdManager : public engine::Behaviour {
public:
    static inline engine::Ref<AdManager> singleton;
    static inline const char* IdGroupDefault = "Default";

    std::vector<ABAdGroup> abGroups;
    ABAdGroup group;  // the defaults when no group matches and none is "Default"
    float nextInterstitialAd = 0.0f;
    bool isScheduledInterstialAd = false;
    bool isShowingInterstitialAd = false;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ScheduleInterstitialAd(int delay);
    // On the level's scheduler, if there is one.
    static void Schedule(int delay) {
        if (AdManager* a = singleton.get()) a->ScheduleInterstitialAd(delay);
    }
    const ABAdGroup* GetABGroup() const;
    const ABAdGroup* GetDefaultABGroup() const;

private:
    void TryShow();
};

}  // namespace game
