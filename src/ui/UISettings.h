#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace game {

// The settings window: sound (music and effects together) and vibration switches, the UI
// language, the channel's own pages, and the publisher's privacy-consent screen.
class UISettings : public engine::Behaviour {
public:
    static inline engine::Ref<UISettings> singleton;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::GameObject> hapticOn, hapticOff, soundOn, soundOff;
    engine::Ref<engine::Button> fk, xy, ys, moreGame;
    engine::Ref<engine::GameObject> fkPanel;
    engine::Ref<engine::GameObject> oppoText;
    // The language button's two faces: the original texts, English.
    engine::Ref<engine::GameObject> languageOriginal, languageEnglish;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Open();
    void Close();
    void OnMusicSliderValueChanged();
    void OnVibrationsSliderValueChanged();
    void OnPrivacyPolicyButtonClicked();
    // Switches between the original texts and English, and keeps the choice.
    void OnLanguageButtonClicked();

    // Music and effects follow the stored sound switch.
    static void ApplySound(bool enabled);
};

}  // namespace game
