#pragma once
#include <functional>
#include <string>

#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/IAdPresenter.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/sdk/SdkSession.h"

namespace engine {

// The desktop back end behind the channel SDK (Kvel), the publisher SDK (QuarnKit) and
// the analytics service: one configuration, one ad presenter, one analytics file.
class Sdk {
public:
    // Replaces the configuration, reopens the analytics file and starts a fresh session.
    // False and a reason when the analytics file can't be opened (the rest still applies).
    static bool Configure(const SdkConfig& config, std::string& error);
    static const SdkConfig& config();
    // Back to the defaults: desktop channel, built-in presenter, no analytics file,
    // nothing queued, no configuration handler. Tests call it around each case.
    static void Reset();

    // Not owned; must outlive its use. nullptr restores the built-in presenter
    // (instant, always ready, always watched).
    static void SetPresenter(IAdPresenter* presenter);
    static IAdPresenter& presenter();

    static AnalyticsLog& analytics();
    static SdkSession& session();

    // Seconds used for ad pacing; unscaled game time unless replaced.
    static double Now();
    static void SetClock(std::function<double()> clock);

    // Queues fn for the next frame (SdkCallbacks); dropped if the session is replaced first.
    static void Answer(Function<void()> fn);

    // Plays a full-screen ad unless the screen is busy or none is ready, then answers
    // (shown, result) between frames. The stand-ins build their callbacks on this.
    static void PlayFullScreen(const AdRequest& ad, Function<void(bool shown, AdShowResult result)> answer);
};

}  // namespace engine
