#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/sdk/IAdPresenter.h"

namespace engine {

// Ads for a person at the desktop, drawn as UI in the running World: a full-screen ad is a
// dark overlay with a countdown (a video pays only when watched to its end; closing early
// forfeits it), banners and native blocks are labelled placeholders where the game puts
// them, and SDK pages are small dialogs. Game time stands still while a full-screen ad or
// a page is up, as the game would be paused behind a real one.
class OverlayAdPresenter : public IAdPresenter {
public:
    float videoSeconds = 5.0f;
    float interstitialSeconds = 3.0f;

    ~OverlayAdPresenter() override;

    bool IsReady(const AdRequest& ad) override;
    void Play(const AdRequest& ad, Function<void(AdShowResult)> done) override;
    void Show(const AdRequest& ad, const AdRect& rect) override;
    void Hide(const std::string& position) override;
    void OpenPage(SdkPage page, std::function<void(bool accepted)> closed) override;

    // The overlay or page on screen, if any (its root is "AdOverlay").
    GameObject* overlay() const { return overlay_.get(); }
    GameObject* placeholder(const std::string& position) const;

    // Names the overlay's objects carry, for input scripts: "AdOverlay/Panel/Close".
    static constexpr const char* kRootName = "AdOverlay";

private:
    friend class AdCountdown;
    void Finish(AdShowResult result);
    void ClosePage(bool accepted);
    GameObject* BuildOverlay(const std::string& title, const std::string& subtitle);
    void Pause();
    void Resume();

    Ref<GameObject> overlay_;
    Function<void(AdShowResult)> done_;
    std::function<void(bool)> pageClosed_;
    std::map<std::string, Ref<GameObject>> placeholders_;
    bool paused_ = false;
    float savedTimeScale_ = 1.0f;
};

}  // namespace engine
