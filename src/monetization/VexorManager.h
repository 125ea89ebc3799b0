#pragma once
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Function.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

// The game's one door to the channel SDK. Features never call the SDK themselves; the
// facade adds our rules on top: the two test channels get no ads and free rewards, new
// players see no interstitials in their first minute, failures show a floating tip, a
// second video pays a bonus, and each channel gets its own settings buttons.
//
// Reward callbacks run between frames, after the video; a callback that touches a scene
// object must hold it by Ref, since the scene may be gone by then.
class VexorManager : public engine::Behaviour {
public:
    // The latest facade created; a new scene's facade takes over at once.
    static inline engine::Ref<VexorManager> instance;

    engine::Ref<engine::RectTransform> m_mainHT;    // where the small native block sits
    engine::Ref<engine::RectTransform> m_bottomHT;  // where the bottom native strip sits
    engine::Ref<engine::Text> m_tip;
    engine::Ref<engine::GameObject> m_exitPanel;    // our own exit dialog, registered by it

    static constexpr int kSecondVideoBonus = 1000;
    static constexpr float kNewUserSeconds = 60.0f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    // True in the ad-free test channels ("sucai", "common").
    bool GetChannel() const;
    bool GetChannel(const std::string& channel) const;

    // Small native block on the main screen.
    void OnShowWb();
    void OnHideWb();

    // Interstitials; `level` is the active scene's index. The callback is never called.
    void OnShowAdPlaque(const std::string& title, int level, std::function<void()> callback = {});
    void OnShowAdPlaqueNoOppo(const std::string& title, int level, std::function<void()> callback = {});
    void OnShowAdPlaqueOppo(const std::string& title, int level, std::function<void()> callback = {});

    void ShowAdBanner();
    void HideAdBanner();

    // Rewarded video: `callback` runs only when it was watched to the end (at once in the
    // ad-free channels).
    void OnShowAd(const std::string& title, engine::Function<void()> callback);
    // Shows `button` exactly when a video is ready at `title` or the channel is ad-free.
    void CheckAdReady(const std::string& title, engine::GameObject* button);
    bool CheckAdReady(const std::string& title) const;

    // Bottom native strip; it takes the banner's place while open.
    void OnShowMSG(const std::string& title);
    void OnHideMSG(const std::string& title);

    void ShowTip(const std::string& tip);

    // Remote configuration text for `key`, or no call at all when the fetch fails. The SDK
    // keeps one answer slot: a newer lookup replaces an unanswered older one.
    void GetServerConfig(const std::string& key, std::function<void(const std::string&)> callBack);

    // Settings buttons by channel; any may be null.
    void OnShowBtnByChanel(engine::Button* fkBtn, engine::Button* moreGameBtn, engine::Button* yhBtn,
                           engine::Button* ysBtn, engine::GameObject* fkPanel, engine::GameObject* oppoText);

    void OnTjCustom(const std::string& eventId);
    void OnTjCustom(const std::string& eventId, const std::string& key, const std::string& value);
    void OnTjStartLevel(int level);
    void OnTjLevelFail(int level);
    void OnTjStartWin(int level);

    // 1 while the player counts as new (also when never stored), then 0 for good.
    int isNewUser() const;
    void StartGetNewUser();
    void SetNewUser();

    // Remote values are decimal integers; anything else reads as 0.
    static int ParseConfigInt(const std::string& text);
    // Build index of the active scene, which is the level number for level scenes.
    static int ActiveSceneIndex();

private:
    void OpenPlaque(const std::string& title, int level);
};

}  // namespace game
