/*
 * Serves the publisher SDK's static calls from the shared Sdk back end and keeps no state of its
 * own. Both kinds of full-screen ad go through Sdk::PlayFullScreen, and their answers stamp the
 * session with the time of the last interstitial or rewarded video.
 * AreInterstitialDisplayConditionsMet reads those stamps back, so pacing depends on the answers
 * having been delivered. Game reports become analytics events, while banner and privacy calls go
 * to the current presenter.
 */
#include "platform/sdk/QuarnKit.h"

#include "platform/sdk/Sdk.h"

namespace engine {

namespace {
// An empty type falls back to a position named after the kind. Presenters may look up readiness by
// position, so the name chosen here can decide whether the ad plays.
AdRequest Request(AdKind kind, const std::string& type) {
    std::string position = type.empty() ? (kind == AdKind::RewardedVideo ? "rewarded" : "interstitial") : type;
    return AdRequest{AdSource::Publisher, kind, position, false};
}

// An unset mark passes, since no earlier ad means nothing to wait for. The limit is inclusive:
// with a mark of 100 and 30 seconds, 129 fails and 130 passes.
bool AtLeastSince(const std::optional<double>& mark, double now, int seconds) {
    return !mark || now - *mark >= seconds;
}

// Empty maps are left out, so an event without them has no "properties" or "context" key at all.
Json Report(const std::string& levelNumber, const QuarnKit::Properties& properties,
            const QuarnKit::Properties& context) {
    Json parameters = {{"levelNumber", levelNumber}};
    if (!properties.empty()) parameters["properties"] = properties;
    if (!context.empty()) parameters["context"] = context;
    return parameters;
}
}  // namespace

std::string QuarnKit::GetPlayerCohort() { return Sdk::config().cohort; }

void QuarnKit::SetInterstitialAdsDisplayConditions(int delayBeforeFirst, int delayBetween, int maxGamesBetween,
                                                   int delayAfterRewarded) {
    SdkSession& s = Sdk::session();
    // Each scene hands the rules over again; the first delay still counts from the first.
    if (!s.pacingSet) s.pacingStart = Sdk::Now();
    // Must follow the check above; set earlier, it would keep pacingStart from ever being
    // recorded.
    s.pacingSet = true;
    s.delayBeforeFirstInterstitial = delayBeforeFirst;
    s.delayBetweenInterstitials = delayBetween;
    s.maxGamesBetweenInterstitials = maxGamesBetween;
    s.delayAfterRewardedVideo = delayAfterRewarded;
}

bool QuarnKit::AreInterstitialDisplayConditionsMet() {
    switch (Sdk::config().pacing) {
        case InterstitialPacing::Always: return true;
        case InterstitialPacing::Never: return false;
        case InterstitialPacing::Paced: break;
    }
    SdkSession& s = Sdk::session();
    if (!s.pacingSet) return true;
    const double now = Sdk::Now();
    // Marks from the old clock would block for too long: with a last interstitial at 500 and now
    // at 2, the difference is -498, and no ad would pass until the new clock went beyond 500.
    if (now < s.pacingStart) {
        // The game clock restarted (a new World): start counting again.
        s.pacingStart = now;
        s.lastInterstitialAt.reset();
        s.lastRewardedAt.reset();
    }
    // All three waits must be over. With delays of 60, 30 and 45, a start at 0, an interstitial at
    // 70 and a rewarded video at 80, the answer at 100 is false (only 20 since the video) and
    // turns true at 125.
    return now - s.pacingStart >= s.delayBeforeFirstInterstitial &&
           AtLeastSince(s.lastInterstitialAt, now, s.delayBetweenInterstitials) &&
           AtLeastSince(s.lastRewardedAt, now, s.delayAfterRewardedVideo);
}

void QuarnKit::ShowInterstitial(Function<void()> onComplete, bool ignoreConditions,
                                const std::string& interstitialType) {
    // ignoreConditions skips the whole check, including a configured Never. A refusal still
    // answers through the queue, so the caller sees the same timing either way.
    if (!ignoreConditions && !AreInterstitialDisplayConditionsMet()) {
        Sdk::Answer(std::move(onComplete));
        return;
    }
    Sdk::PlayFullScreen(Request(AdKind::Interstitial, interstitialType),
                        [onComplete = std::move(onComplete)](bool shown, AdShowResult) {
                            // Stamped when the answer arrives, so the delay counts from after the
                            // ad and not from its start. An ad that was not shown leaves the mark
                            // alone.
                            if (shown) Sdk::session().lastInterstitialAt = Sdk::Now();
                            if (onComplete) onComplete();
                        });
}

void QuarnKit::ShowRewardedVideo(Function<void(bool)> onComplete, const std::string& rewardedType) {
    Sdk::PlayFullScreen(Request(AdKind::RewardedVideo, rewardedType),
                        [onComplete = std::move(onComplete)](bool shown, AdShowResult result) {
                            if (shown) Sdk::session().lastRewardedAt = Sdk::Now();
                            // An ad can be shown and still fail or be closed early, so both parts
                            // are needed before the reward is due.
                            if (onComplete) onComplete(shown && result.outcome == AdOutcome::Success);
                        });
}

bool QuarnKit::IsRewardedVideoAvailable() {
    return Sdk::presenter().IsReady(Request(AdKind::RewardedVideo, ""));
}

void QuarnKit::OnGameStarted(const std::string& levelNumber, const Properties& eventProperties,
                             const Properties& eventContextProperties) {
    Sdk::analytics().Append("quarnkit", "game_started", Report(levelNumber, eventProperties, eventContextProperties));
}

void QuarnKit::OnGameFinished(bool levelComplete, long long score, const std::string& levelNumber,
                              const Properties& eventProperties, const Properties& eventContextProperties) {
    Sdk::session().gamesFinished++;
    // The caller's maps sit under their own keys, so a property called "score" can't overwrite the
    // score added below.
    Json parameters = Report(levelNumber, eventProperties, eventContextProperties);
    parameters["levelComplete"] = levelComplete;
    parameters["score"] = score;
    Sdk::analytics().Append("quarnkit", "game_finished", parameters);
}

void QuarnKit::HideBanner() {
    Sdk::session().publisherBannerHidden = true;
    Sdk::presenter().Hide("publisher_banner");
}

bool QuarnKit::IsBannerHidden() { return Sdk::session().publisherBannerHidden; }

void QuarnKit::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
    // The player's choice is dropped, as the caller only learns that the page closed. Sdk::Answer
    // is needed because a presenter may call back from inside OpenPage.
    Sdk::presenter().OpenPage(SdkPage::PrivacySettings, [onSettingsClosed](bool) {
        Sdk::Answer(onSettingsClosed);
    });
}

}  // namespace engine
