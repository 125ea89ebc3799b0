#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/core/Function.h"

namespace engine {

// The publisher SDK: A/B cohort, interstitial pacing, its own interstitials and rewarded
// videos, game reports (analytics, tagged "quarnkit"), banner and privacy settings.
// Every callback arrives between frames.
class QuarnKit {
public:
    using Properties = std::map<std::string, std::string>;

    static std::string GetPlayerCohort();

    // Pacing for AreInterstitialDisplayConditionsMet, in seconds: the first interstitial
    // not before delayBeforeFirst from the first call of the session, then at least
    // delayBetween after the previous one and delayAfterRewarded after a rewarded video.
    // maxGamesBetween is kept but not applied on desktop.
    static void SetInterstitialAdsDisplayConditions(int delayInSecondsBeforeFirstInterstitialAd,
                                                    int delayInSecondsBetweenInterstitialAds,
                                                    int maxGamesBetweenInterstitialAds,
                                                    int delayInSecondsBetweenRewardedVideoAndInterstitial);
    // Also SdkConfig::pacing: Always / Never override the rules; Paced without rules is true.
    static bool AreInterstitialDisplayConditionsMet();

    // onComplete runs once afterwards, whether or not an ad was shown.
    static void ShowInterstitial(Function<void()> onComplete, bool ignoreConditions = false,
                                 const std::string& interstitialType = "");
    // onComplete(true) only when the video was watched to the end.
    static void ShowRewardedVideo(Function<void(bool watched)> onComplete, const std::string& rewardedType = "");
    static bool IsRewardedVideoAvailable();

    static void OnGameStarted(const std::string& levelNumber, const Properties& eventProperties = {},
                              const Properties& eventContextProperties = {});
    static void OnGameFinished(bool levelComplete, long long score, const std::string& levelNumber,
                               const Properties& eventProperties = {},
                               const Properties& eventContextProperties = {});

    static void HideBanner();
    static bool IsBannerHidden();
    static void ShowGDPRSettings(std::function<void()> onSettingsClosed = {});
};

}  // namespace engine
