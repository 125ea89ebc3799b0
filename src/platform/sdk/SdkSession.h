#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/sdk/NameSet.h"

namespace engine {

// Run-time state shared by the SDK stand-ins; game code never touches it.
// Sdk::Configure and Sdk::Reset start a fresh one.
struct SdkSession {
    uint64_t generation = 0;     // answers from an older session are dropped
    bool fullScreenBusy = false;  // one interstitial or video on screen at a time
    // Rewarded videos watched to the end (a second one after it counts too): the balance
    // report adds a person's viewing time for each.
    int videosWatched = 0;

    // Channel SDK.
    bool configFetched = false;
    bool configFetchInFlight = false;
    NameSet openAds;  // banners and native blocks asked for and not closed
    bool exitRequested = false;

    // Publisher SDK pacing (seconds of Sdk::Now).
    bool pacingSet = false;
    int delayBeforeFirstInterstitial = 0;
    int delayBetweenInterstitials = 0;
    int maxGamesBetweenInterstitials = 0;
    int delayAfterRewardedVideo = 0;
    double pacingStart = 0.0;
    std::optional<double> lastInterstitialAt;
    std::optional<double> lastRewardedAt;
    int gamesFinished = 0;
    bool publisherBannerHidden = false;

    // Analytics service.
    bool analyticsInitialized = false;
};

}  // namespace engine
