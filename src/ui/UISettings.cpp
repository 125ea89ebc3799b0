/*
 * Click handlers flip switches stored in the profile, and Update redraws each pair of icons from
 * the stored values while the panel is active, so the handlers never touch the icons. The sound
 * switch must also reach the sound manager, which happens at Start and again on each flip. Opening
 * and closing also tell the VexorManager, when there is one, to change the message strip and the
 * banner.
 */
#include "ui/UISettings.h"

#include "core/SoundManager.h"
#include "monetization/VexorManager.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/core/Debug.h"
#include "platform/sdk/QuarnKit.h"
#include "platform/ui/UiLanguage.h"
#include "ui/UIGame.h"

namespace game {

namespace {
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void UISettings::Awake() {
    if (!singleton) singleton = this;
}

void UISettings::ApplySound(bool enabled) {
    SoundManager* sound = SoundManager::singleton.get();
    if (!sound) return;
    // The profile stores "enabled" while the manager takes "mute", hence the negation. Without a
    // manager the stored switch still changes, but nothing is muted.
    sound->MuteMusic(!enabled);
    sound->MuteEffects(!enabled);
}

void UISettings::Start() {
    ApplySound(Profile::instance().settings.isMusicEnabled);
    if (VexorManager* v = VexorManager::instance.get())
        v->OnShowBtnByChanel(fk.get(), moreGame.get(), xy.get(), ys.get(), fkPanel.get(), oppoText.get());
}

void UISettings::Update() {
    if (!panel || !panel->activeSelf()) return;
    const ProfileSettings& s = Profile::instance().settings;
    Show(hapticOn, s.useVibrations);
    Show(hapticOff, !s.useVibrations);
    Show(soundOn, s.isMusicEnabled);
    Show(soundOff, !s.isMusicEnabled);
    // Any language other than the original counts as English. OnLanguageButtonClicked uses the
    // same test, so the face shown and the next switch agree.
    const bool english = engine::UiLanguage::current() != engine::UiLanguage::kOriginal;
    Show(languageOriginal, !english);
    Show(languageEnglish, english);
}

void UISettings::OnMusicSliderValueChanged() {
    // Held by reference so that the flip lands in the profile. No slider value is read: each call
    // inverts the switch, and two calls cancel out.
    ProfileSettings& s = Profile::instance().settings;
    s.isMusicEnabled = !s.isMusicEnabled;
    ApplySound(s.isMusicEnabled);
}

void UISettings::OnVibrationsSliderValueChanged() {
    ProfileSettings& s = Profile::instance().settings;
    s.useVibrations = !s.useVibrations;
}

void UISettings::OnPrivacyPolicyButtonClicked() { engine::QuarnKit::ShowGDPRSettings(); }

void UISettings::OnLanguageButtonClicked() {
    const bool english = engine::UiLanguage::current() != engine::UiLanguage::kOriginal;
    std::string problem;
    // A refused choice is only logged; the button's faces keep following whatever language is
    // current.
    if (!engine::UiLanguage::Choose(english ? std::string(engine::UiLanguage::kOriginal) : "en", problem))
        engine::Debug::LogError(problem);
}

void UISettings::Open() {
    Show(panel, true);
    if (VexorManager* v = VexorManager::instance.get()) {
        v->OnShowMSG("load_msg");
        v->OnHideWb();
    }
}

void UISettings::Close() {
    Show(panel, false);
    VexorManager* v = VexorManager::instance.get();
    if (!v) return;
    v->OnHideMSG("load_msg");
    const UIGame* hud = UIGame::instance.get();
    // With no HUD, or with its tutorial object inactive, closing hides the panel and the strip and
    // leaves the banner alone.
    if (hud && hud->tutorial && hud->tutorial->activeSelf()) {
        v->OnShowWb();
        v->ShowAdBanner();
    }
}

FORECOURT_TYPE(UISettings, engine::Behaviour) {
    t.Field("panel", &UISettings::panel);
    t.Field("hapticOn", &UISettings::hapticOn);
    t.Field("hapticOff", &UISettings::hapticOff);
    t.Field("soundOn", &UISettings::soundOn);
    t.Field("soundOff", &UISettings::soundOff);
    t.Field("fk", &UISettings::fk);
    t.Field("xy", &UISettings::xy);
    t.Field("ys", &UISettings::ys);
    t.Field("moreGame", &UISettings::moreGame);
    t.Field("fkPanel", &UISettings::fkPanel);
    t.Field("oppoText", &UISettings::oppoText);
    t.Field("languageOriginal", &UISettings::languageOriginal);
    t.Field("languageEnglish", &UISettings::languageEnglish);
    t.Method("Open", &UISettings::Open);
    t.Method("Close", &UISettings::Close);
    t.Method("OnMusicSliderValueChanged", &UISettings::OnMusicSliderValueChanged);
    t.Method("OnVibrationsSliderValueChanged", &UISettings::OnVibrationsSliderValueChanged);
    t.Method("OnPrivacyPolicyButtonClicked", &UISettings::OnPrivacyPolicyButtonClicked);
    t.Method("OnLanguageButtonClicked", &UISettings::OnLanguageButtonClicked);
}

}  // namespace game
