#pragma once
#include <functional>
#include <string>

#include "platform/core/Function.h"

namespace engine {
class GameObject;
}

namespace game {

// The channel facade's calls the windows make, safe when the level has no facade: then no
// video plays, no reward is granted and every ad-gated button stays hidden.
struct ChannelCalls {
    // onSuccess runs only when the video was watched to the end.
    static void OnShowAd(const std::string& placement, engine::Function<void()> onSuccess);
    // Shows `object` only while a video for `placement` is ready.
    static void CheckAdReady(const std::string& placement, engine::GameObject* object);
    // An interstitial for the active scene.
    static void OnShowAdPlaque(const std::string& placement);
    static void OnTjCustom(const std::string& event, const std::string& key, const std::string& value);
    static void OnShowMSG(const std::string& placement);
    static void OnHideMSG(const std::string& placement);
    static void ShowTip(const std::string& tip);
};

}  // namespace game
