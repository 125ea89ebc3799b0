#pragma once
#include <functional>

#include "platform/core/Function.h"
#include <string>

namespace engine {

// Which SDK asked; the two keep separate position names and pacing.
enum class AdSource { Channel, Publisher };

enum class AdKind { Interstitial, RewardedVideo, Banner, Native };

struct AdRequest {
    AdSource source = AdSource::Channel;
    AdKind kind = AdKind::Interstitial;
    std::string position;        // ad name as the SDK knows it ("pause", "double_mfzs", "banner"...)
    bool waitUntilReady = false;  // banners and native blocks: show as soon as one loads
};

// Screen rectangle in pixels that a native block is laid into.
struct AdRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

enum class AdOutcome { Success, Failed, ClosedEarly };

struct AdShowResult {
    AdOutcome outcome = AdOutcome::Success;
    bool playedAgain = false;  // the player chose to watch a second video

    static AdShowResult Watched() { return {}; }
    static AdShowResult WatchedTwice() { return {AdOutcome::Success, true}; }
    static AdShowResult Failed() { return {AdOutcome::Failed, false}; }
    static AdShowResult ClosedEarly() { return {AdOutcome::ClosedEarly, false}; }
};

// Pages the SDKs open over the game.
enum class SdkPage { UserAgreement, PrivacyPolicy, MoreGames, ExitDialog, PrivacySettings };

// What actually puts ads and pages on screen: the front end's overlay, or a script in
// headless runs and tests. The SDK stand-ins own the rules (readiness checks, one
// full-screen ad at a time, delivering answers between frames); a presenter only shows.
class IAdPresenter {
public:
    virtual ~IAdPresenter() = default;

    virtual bool IsReady(const AdRequest& ad) = 0;
    // Full-screen interstitial or video. `done` must be called once, now or later, on the
    // game thread; until then the SDKs treat the screen as busy.
    virtual void Play(const AdRequest& ad, Function<void(AdShowResult)> done) = 0;
    // Banner or native block that stays up until Hide.
    virtual void Show(const AdRequest& ad, const AdRect& rect) = 0;
    virtual void Hide(const std::string& position) = 0;
    // `closed(accepted)`: accepted means the player confirmed (only the exit dialog cares).
    virtual void OpenPage(SdkPage page, std::function<void(bool accepted)> closed) = 0;
};

}  // namespace engine
