/*
 * Drives the settings window through its handlers and checks what they do to sound, language and
 * the start of the run. The fixture builds the sound manager and the window in separate steps, so
 * a test can store a setting first and see it applied when they come up. Effects are read from the
 * audio sources, the stored profile or preferences and the window's icons. The tap cases add a
 * canvas and an event system to ask whether one touch starts the game.
 */
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "core/ControllerManager.h"
#include "core/JoystickController.h"
#include "core/SoundManager.h"
#include "persistence/Profile.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/scene/Assets.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiLanguage.h"
#include "ui/UICanvas.h"
#include "ui/UISettings.h"

namespace game {
namespace {

class UISettingsTest : public fixtures::HudFixture {
protected:
    void MakeSound() {
        engine::GameObject* go = engine::GameObject::Create("Sound");
        // The object is switched on after both sources are assigned, so the manager starts with
        // its fields filled.
        go->SetActive(false);
        sound = go->AddComponent<SoundManager>();
        sound->musicAudioSource = go->AddComponent<engine::AudioSource>();
        sound->effectsAudioSource = engine::GameObject::Create("Effects")->AddComponent<engine::AudioSource>();
        go->SetActive(true);
    }
    UISettings* MakeSettings() {
        engine::GameObject* go = engine::GameObject::Create("Settings");
        go->SetActive(false);
        settings = go->AddComponent<UISettings>();
        settings->panel = engine::GameObject::Create("Panel");
        settings->panel->SetActive(false);
        settings->soundOn = engine::GameObject::Create("SoundOn");
        settings->soundOff = engine::GameObject::Create("SoundOff");
        go->SetActive(true);
        Frames();
        return settings;
    }
    bool MusicOn() const { return sound->musicAudioSource->enabled(); }
    bool EffectsOn() const { return sound->effectsAudioSource->enabled(); }

    SoundManager* sound = nullptr;
    UISettings* settings = nullptr;
};

TEST_F(UISettingsTest, TheSoundSwitchMutesMusicAndEffectsTogether) {
    MakeSound();
    MakeSettings();
    settings->Open();
    // Works as a switch in spite of its name: it takes no value, and the first call turns the
    // stored setting off, the second on again.
    settings->OnMusicSliderValueChanged();
    Frames();
    EXPECT_FALSE(Profile::instance().settings.isMusicEnabled);
    EXPECT_FALSE(MusicOn());
    EXPECT_FALSE(EffectsOn());
    EXPECT_FALSE(settings->soundOn->activeSelf());
    EXPECT_TRUE(settings->soundOff->activeSelf());
    settings->OnMusicSliderValueChanged();
    Frames();
    EXPECT_TRUE(MusicOn());
    EXPECT_TRUE(EffectsOn());
    EXPECT_TRUE(settings->soundOn->activeSelf());
}

TEST_F(UISettingsTest, TheStoredSoundSwitchAppliesAtStart) {
    // Has to be stored before the manager is built, since no handler is called here to apply it
    // later.
    Profile::instance().settings.isMusicEnabled = false;
    MakeSound();
    MakeSettings();
    EXPECT_FALSE(MusicOn());
    EXPECT_FALSE(EffectsOn());
}

TEST_F(UISettingsTest, ClosingBringsBackTheNativeBlockOnlyBeforeTheRunStarts) {
    for (bool started : {false, true}) {
        SCOPED_TRACE(started);
        MakeHud();
        hud->tutorial = engine::GameObject::Create("Tutorial");
        MakeSettings();
        if (started) gm->Play();
        Frames();
        settings->Open();
        EXPECT_TRUE(settings->panel->activeSelf());
        EXPECT_FALSE(mainHT->gameObject().activeSelf());
        settings->Close();
        // Opening hides the block in both passes. Closing shows it again for started = false; for
        // started = true it stays hidden, as the run has begun.
        EXPECT_EQ(mainHT->gameObject().activeSelf(), !started);
        engine::Object::Destroy(&hud->gameObject());
        engine::Object::Destroy(&gm->gameObject());
        // The pointer is dropped with its object, and the frames let the destroyed HUD go before
        // the next pass builds another.
        gm = nullptr;
        Frames();
    }
}

TEST_F(UISettingsTest, TheLanguageButtonSwitchesToEnglishAndBackAndKeepsTheChoice) {
    const std::string root = engine::Assets::root;
    // The translations come from the real assets folder. The root is global and is restored on the
    // last line; the checks between are EXPECTs, which don't leave the function, so a failed one
    // still gets there.
    engine::Assets::root = FORECOURT_ASSETS_DIR;
    MakeSettings();
    settings->languageOriginal = engine::GameObject::Create("Original");
    settings->languageEnglish = engine::GameObject::Create("English");
    settings->Open();
    Frames();
    EXPECT_TRUE(settings->languageOriginal->activeSelf());
    EXPECT_FALSE(settings->languageEnglish->activeSelf());

    settings->OnLanguageButtonClicked();
    Frames();
    // The Chinese text is the key: it is looked up while English is on and returned as it stands
    // once the language is switched back.
    EXPECT_EQ(engine::UiLanguage::Shown("设置"), "Settings");
    EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "en");
    EXPECT_FALSE(settings->languageOriginal->activeSelf());
    EXPECT_TRUE(settings->languageEnglish->activeSelf());

    settings->OnLanguageButtonClicked();
    Frames();
    EXPECT_EQ(engine::UiLanguage::Shown("设置"), "设置");
    EXPECT_EQ(engine::PlayerPrefs::GetString("language"), "zh");
    EXPECT_TRUE(settings->languageOriginal->activeSelf());
    engine::Assets::root = root;
}

// A tap at the screen's centre, over a button or free space, with the settings window open
// or not.
struct TapCase {
    const char* name;
    bool onButton;
    bool settingsOpen;
    bool starts;
};

class UICanvasTapTest : public UISettingsTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(UICanvasTapTest, OnlyAFreeTapWithNoBlockingWindowStartsTheRun) {
    const TapCase c = GetParam();
    MakeHud();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* stick = engine::GameObject::Create("Stick");
    // A static pointer to this test's own stick; it is cleared at the end so that it doesn't
    // outlive the object.
    ControllerManager::input = stick->AddComponent<JoystickController>();
    MakeSettings();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    auto* tap = canvas->AddComponent<UICanvas>();
    // An active panel in this list blocks the start, which is how the open settings window keeps
    // the tap from counting.
    tap->panels.emplace_back(settings->panel);
    if (c.onButton) {
        engine::GameObject* b = engine::GameObject::Create("Button");
        b->transform().SetParent(&canvas->transform(), false);
        b->AddComponent<engine::RectTransform>();
        b->AddComponent<engine::Image>();
        b->AddComponent<engine::Button>();
    }
    if (c.settingsOpen) settings->Open();
    Frames();
    // {640, 360} is the middle of a 1280 by 720 screen. The frames before it bring canvas, button
    // and window up to date when the touch arrives.
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, {640, 360});
    Frames();
    EXPECT_EQ(gm->IsInProgress(), c.starts);
    ControllerManager::input = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Cases, UICanvasTapTest,
                         ::testing::Values(TapCase{"FreeSpace", false, false, true},
                                           TapCase{"HudButton", true, false, false},
                                           TapCase{"SettingsOpen", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
