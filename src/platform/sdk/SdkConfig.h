#pragma once
#include <map>
#include <string>
#include <vector>

namespace engine {

// When the publisher SDK lets an interstitial through.
enum class InterstitialPacing {
    Paced,   // by the display conditions the game hands over
    Always,
    Never,
};

// How the presenter of headless runs and tests answers every ad (`--ads`).
enum class AdAnswer {
    Watch,  // shown and watched to the end
    Twice,  // watched, and a second video after it
    Fail,   // shown but failed
    Close,  // closed before the end
    None,   // nothing ever loads
};

// Everything the simulated SDKs answer from. The app fills it from its command line;
// tests build one directly and hand it to Sdk::Configure.
struct SdkConfig {
    // "sucai" and "common" are the ad-free test channels; "oppo" and "vivo" switch
    // channel-specific buttons. The desktop build is a channel of its own.
    std::string channel = "desktop";
    // A/B cohort the publisher SDK reports. "Default" matches no test variant and picks
    // the fallback ad group.
    std::string cohort = "Default";

    // Remote configuration values, all text. With none at all the fetch fails, as on a
    // device that can't reach the server, so the game keeps its built-in defaults.
    std::map<std::string, std::string> remoteConfig;
    bool remoteConfigOffline = false;  // fail the fetch even with values

    bool channelHasExitDialog = false;
    // Lowest level in which a channel interstitial may show; positions not listed show
    // in every level.
    std::map<std::string, int> firstLevelForAd;
    InterstitialPacing pacing = InterstitialPacing::Paced;

    AdAnswer adAnswer = AdAnswer::Watch;

    // Analytics JSON Lines file; empty drops events (see AnalyticsLog::DefaultPathIn).
    std::string analyticsPath;

    // "key=value" (value may be empty or contain '='). False and a reason on a bad form.
    bool SetRemoteValue(const std::string& assignment, std::string& error);
    // Merges a flat JSON object; numbers and booleans become their text. On error nothing
    // is merged.
    bool LoadRemoteConfig(const std::string& path, std::string& error);
    // The same for text already read; `path` names it in errors.
    bool ApplyRemoteConfig(const std::string& text, const std::string& path, std::string& error);
    // The values the desktop channel serves from the content folder (remote-config.json there,
    // if any), under those already set: the command line wins.
    bool LoadShippedRemoteConfig(const std::string& contentFolder, std::string& error);

    // Takes the SDK options out of args and leaves the rest in order:
    //   --channel NAME, --cohort NAME, --config KEY=VALUE (repeatable),
    //   --remote-config FILE.json, --ads watch|twice|fail|close|none; each also as
    //   --option=value.
    // False and a reason on a missing value or bad form.
    bool ConsumeArgs(std::vector<std::string>& args, std::string& error);
};

}  // namespace engine
