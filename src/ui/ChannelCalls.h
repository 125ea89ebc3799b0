#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace game {

// The channel services the windows use: rewarded videos, interstitials, native message
// strips, analytics and tips. Until the channel facade is in the level these go straight
// to the channel SDK; every entry is one line to re-point.
struct ChannelCalls {
    // onSuccess runs only when the video was watched to the end.
    static void OnShowAd(const std::string& placement, std::function<void()> onSuccess);
    // Shows `object` only while a video for `placement` is ready.
    static void CheckAdReady(const std::string& placement, engine::GameObject* object);
    static void OnShowAdPlaque(const std::string& placement, int buildIndex);
    static void OnTjCustom(const std::string& event, const std::string& key, const std::string& value);
    static void OnShowMSG(const std::string& placement);
    static void OnHideMSG(const std::string& placement);
    static void ShowTip(const std::string& tip);
    // The active scene's build index, for interstitial placements.
    static int ActiveBuildIndex();
};

}  // namespace game
