/*
 * Passes ad, statistics, configuration and exit requests to the Kvel SDK and lets the channel name
 * decide which ads go through. The interstitial variants share OpenPlaque and its checks. Start
 * leads, after 5 seconds, to StartGetNewUser, which times the end of the new-player state that
 * OpenPlaque reads from PlayerPrefs. The strip and the banner are tied together: OnShowMSG
 * schedules the banner's removal, and OnHideMSG cancels that before bringing it back. The video
 * and configuration callbacks look the facade up again when the answer comes.
 */
#include "monetization/VexorManager.h"

#include <cctype>
#include <charconv>

#include "monetization/ExitPanelScript.h"
#include "monetization/VideoData.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/fx/Tween.h"
#include "platform/input/Input.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/kvel/ADManager.h"
#include "platform/sdk/kvel/CoreManager.h"
#include "platform/sdk/kvel/PayManager.h"
#include "platform/sdk/kvel/TjManager.h"
#include "platform/store/PlayerPrefs.h"

namespace game {

using engine::Kvel::ADManager;
using engine::Kvel::ADParam;
using engine::Kvel::ADResult;
using engine::Kvel::CoreManager;
using engine::Kvel::PayManager;
using engine::Kvel::TjManager;

namespace {

constexpr const char* kNewUserKey = "isNewUser";
constexpr const char* kSetNewUser = "SetNewUser";
constexpr const char* kHideBanner = "HideAdBanner";

engine::AdRect ScreenRectOf(const engine::RectTransform* rect) {
    if (!rect) return {};
    const engine::Rect r = rect->GetScreenRect();
    return {r.x, r.y, r.width, r.height};
}

void SetShown(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

}  // namespace

void VexorManager::Awake() {
    instance = this;
    // A level's exit dialog may have woken before this facade.
    if (!m_exitPanel) m_exitPanel = ExitPanelScript::dialog;
}

void VexorManager::OnEnable() { OnTjCustom("app_home_show"); }

void VexorManager::Start() {
    OnTjCustom("app_loading_show");
    Invoke("StartGetNewUser", [this] { StartGetNewUser(); }, 5.0f);
}

void VexorManager::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    // The SDK's exit dialog takes precedence; the game's own panel opens only where the SDK has
    // none.
    if (PayManager::IsSupportExit()) PayManager::OpenExitGame();
    else if (engine::GameObject* panel = m_exitPanel.get()) panel->SetActive(true);
}

bool VexorManager::GetChannel() const {
    const std::string channel = CoreManager::GetChannel();
    return channel == "sucai" || channel == "common";
}

bool VexorManager::GetChannel(const std::string& channel) const { return CoreManager::GetChannel() == channel; }

void VexorManager::OnShowWb() {
    if (GetChannel()) return;
    SetShown(m_mainHT.get(), true);
    ADManager::OpenYsAdWhenReady(ScreenRectOf(m_mainHT.get()), VideoData::mini_video);
}

void VexorManager::OnHideWb() {
    SetShown(m_mainHT.get(), false);
    ADManager::CloseAd(VideoData::mini_video);
}

void VexorManager::OpenPlaque(const std::string& title, int level) {
    // An ad opens only in an ad channel, with the SDK's consent for this title and level, and with
    // a stored new-player flag of 0. A first-time player reads as 1 and so gets none.
    if (GetChannel() || !ADManager::IsAdBeOpenInLevel(title, level) || isNewUser() != 0) return;
    ADManager::OpenAd(title);
}

void VexorManager::OnShowAdPlaque(const std::string& title, int level, std::function<void()>) { OpenPlaque(title, level); }

void VexorManager::OnShowAdPlaqueNoOppo(const std::string& title, int level, std::function<void()>) {
    if (GetChannel("oppo")) {
        engine::Debug::Log("VexorManager: no \"" + title + "\" interstitial in channel oppo");
        return;
    }
    OpenPlaque(title, level);
}

void VexorManager::OnShowAdPlaqueOppo(const std::string& title, int level, std::function<void()>) {
    // The counterpart of OnShowAdPlaqueNoOppo: a call here does nothing outside channel oppo, a
    // call there opens nothing inside it.
    if (GetChannel("oppo")) OpenPlaque(title, level);
}

void VexorManager::ShowAdBanner() {
    if (!GetChannel()) ADManager::OpenAd(VideoData::banner);
}

void VexorManager::HideAdBanner() { ADManager::CloseAd(VideoData::banner); }

void VexorManager::OnShowAd(const std::string& title, engine::Function<void()> callback) {
    if (GetChannel()) {
        // The reward runs before OnShowAd returns here, so a caller must have finished its own
        // setup before the call.
        if (callback) callback();
        return;
    }
    // With no video loaded the callback is dropped after the tip; the caller gets no other sign of
    // it.
    if (!ADManager::IsAdReady(title)) {
        ShowTip("沒有视频广告");
        return;
    }
    OnTjCustom("ad_video_ready", "ad_pos", title);
    ADManager::OpenAd(title, [callback = std::move(callback)](ADResult result, const ADParam& param) {
        // The answer comes a frame or more later; the facade may have been replaced meanwhile.
        VexorManager* facade = instance.get();
        if (result != ADResult::Success || !callback) {
            if (facade) facade->ShowTip("打开视频失败");
            return;
        }
        callback();
        // The bonus comes on top of what the callback paid: a callback that adds 2400, followed by
        // a second video, makes 3400 in all.
        if (param.GetIsPlayAgain()) {
            Profile::instance().AddDollars(kSecondVideoBonus, EIncomeSource::Offer);
            if (facade) facade->ShowTip("获得1000资金");
        }
    });
}

void VexorManager::CheckAdReady(const std::string& title, engine::GameObject* button) {
    // In an ad-free channel OnShowAd pays at once, so the button works there even with no video
    // loaded.
    if (button) button->SetActive(CheckAdReady(title) || GetChannel());
}

bool VexorManager::CheckAdReady(const std::string& title) const { return ADManager::IsAdReady(title); }

void VexorManager::OnShowMSG(const std::string& title) {
    if (GetChannel()) return;
    SetShown(m_bottomHT.get(), true);
    ADManager::OpenYsAd(ScreenRectOf(m_bottomHT.get()), title);
    Invoke(kHideBanner, [this] { HideAdBanner(); }, 0.2f);
}

void VexorManager::OnHideMSG(const std::string& title) {
    // A strip closed within its 0.2 s must not take the banner down after it is back.
    CancelInvoke(kHideBanner);
    SetShown(m_bottomHT.get(), false);
    // This asks for the banner whether or not it was open before the strip; ShowAdBanner itself
    // holds it back in the ad-free channels.
    ShowAdBanner();
    ADManager::CloseAd(title);
}

void VexorManager::ShowTip(const std::string& tip) {
    engine::Text* label = m_tip.get();
    if (!label) return;
    engine::RectTransform* rect = label->gameObject().GetComponent<engine::RectTransform>();
    label->gameObject().SetActive(true);
    label->text = tip;
    if (!rect) return;
    // An earlier tip may still be rising, and two tweens on one rect would both write y.
    engine::Tween::Kill(*rect);
    rect->anchoredPosition = {0.0f, 300.0f};
    // The tween belongs to the rect, so it dies with it and may hold it plainly.
    engine::Ref<engine::Text> ref(label);
    engine::Tween::To(
        *rect, [rect] { return rect->anchoredPosition.y; }, [rect](float y) { rect->anchoredPosition.y = y; }, 600.0f, 1.0f,
        [ref] {
            if (engine::Text* t = ref.get()) t->gameObject().SetActive(false);
        });
}

void VexorManager::GetServerConfig(const std::string& key, std::function<void(const std::string&)> callBack) {
    // The handler goes into the slot before the fetch starts, so an early answer finds it. It
    // copies key and callBack, since this call's parameters may be gone by the time of the answer.
    CoreManager::getGameConfigCallFun = [key, callBack](bool result) {
        if (!result) return;
        const std::string value = CoreManager::GetConfigValue(key);
        if (callBack) callBack(value);
    };
    CoreManager::InitGameConfig(true);
}

void VexorManager::OnShowBtnByChanel(engine::Button* fkBtn, engine::Button* moreGameBtn, engine::Button* yhBtn,
                                     engine::Button* ysBtn, engine::GameObject* fkPanel, engine::GameObject* oppoText) {
    const bool oppo = GetChannel("oppo");
    if (fkBtn) {
        fkBtn->gameObject().SetActive(GetChannel("vivo"));
        // Clearing first keeps repeated calls from stacking handlers; one tap would otherwise run
        // the same action several times.
        fkBtn->onClick.RemoveAllListeners();
        engine::Ref<engine::GameObject> panel(fkPanel);
        fkBtn->onClick.AddListener([panel] {
            if (engine::GameObject* p = panel.get()) p->SetActive(true);
        });
    }
    if (moreGameBtn) {
        moreGameBtn->gameObject().SetActive(oppo);
        moreGameBtn->onClick.RemoveAllListeners();
        moreGameBtn->onClick.AddListener([] { PayManager::OpenMoreGame(); });
    }
    if (oppoText) oppoText->SetActive(oppo);
    if (yhBtn) {
        yhBtn->onClick.RemoveAllListeners();
        yhBtn->onClick.AddListener([] { CoreManager::OpenUserAgreementByWeb(); });
    }
    if (ysBtn) {
        ysBtn->onClick.RemoveAllListeners();
        ysBtn->onClick.AddListener([] { CoreManager::OpenPrivacyPolicy(); });
    }
}

void VexorManager::OnTjCustom(const std::string& eventId) { TjManager::TJCustomEvent(eventId); }

void VexorManager::OnTjCustom(const std::string& eventId, const std::string& key, const std::string& value) {
    TjManager::TJCustomEvent(eventId, key, value);
}

void VexorManager::OnTjStartLevel(int level) { TjManager::StartLevel(std::to_string(level)); }
void VexorManager::OnTjLevelFail(int level) { TjManager::FailLevel(std::to_string(level), ""); }
void VexorManager::OnTjStartWin(int level) { TjManager::FinishLevel(std::to_string(level), ""); }

int VexorManager::isNewUser() const { return engine::PlayerPrefs::GetInt(kNewUserKey, 1); }

void VexorManager::StartGetNewUser() {
    // The remote delay is asked for only while the stored flag is 1. The 60 s timer below is set
    // either way and stands when the fetch fails.
    if (isNewUser() == 1) {
        engine::Ref<VexorManager> self(this);
        GetServerConfig("wcp", [self](const std::string& value) {
            VexorManager* v = self.get();
            if (!v) return;
            // The answer replaces the pending default timer instead of adding a second one. If
            // "30" arrives 1 s after the request, the player stops counting as new 5 + 1 + 30 = 36
            // s after Start, not 5 + 60 = 65 s. A value that reads as 0 gives a delay of 0.
            v->CancelInvoke(kSetNewUser);
            v->Invoke(kSetNewUser, [v] { v->SetNewUser(); }, static_cast<float>(ParseConfigInt(value)));
        });
    }
    Invoke(kSetNewUser, [this] { SetNewUser(); }, kNewUserSeconds);
}

void VexorManager::SetNewUser() {
    engine::PlayerPrefs::SetInt(kNewUserKey, 0);
    engine::Debug::Log("VexorManager: the player no longer counts as new");
}

// Trims outer whitespace, then requires the whole rest to be one integer: " +15 " gives 15, while
// "15s", "1 5" and an empty text give 0. A number too large for int also gives 0, so a caller
// cannot tell a real 0 from an unusable value.
int VexorManager::ParseConfigInt(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    // std::from_chars accepts a minus sign but no plus, so the plus is skipped by hand.
    if (begin < end && text[begin] == '+') ++begin;
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last) return 0;
    return value;
}

int VexorManager::ActiveSceneIndex() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // With no active scene the result is 0, the same as for the scene with build index 0.
    return scene ? scene->buildIndex : 0;
}

FORECOURT_TYPE(VexorManager, engine::Behaviour) {
    t.Field("m_mainHT", &VexorManager::m_mainHT);
    t.Field("m_bottomHT", &VexorManager::m_bottomHT);
    t.Field("m_tip", &VexorManager::m_tip);
    t.Field("m_exitPanel", &VexorManager::m_exitPanel);
    t.Method("OnShowWb", &VexorManager::OnShowWb);
    t.Method("OnHideWb", &VexorManager::OnHideWb);
    t.Method("ShowAdBanner", &VexorManager::ShowAdBanner);
    t.Method("HideAdBanner", &VexorManager::HideAdBanner);
    t.Method("ShowTip", &VexorManager::ShowTip);
}

}  // namespace game
