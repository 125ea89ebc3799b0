/*
 * Checks how a run is started, which icon an upgrade gets, and whether the sound switch silences
 * effects. The tests act on the manager that GameFixture provides and read the outcome from the
 * analytics log, a callback counter or an audio source. The analytics log and the callback are
 * static, so the fixture clears them around each test.
 */
#include <gtest/gtest.h>

#include "core/SoundManager.h"
#include "game/GameFixture.h"
#include "platform/audio/AudioLibrary.h"
#include "platform/sdk/AnalyticsLog.h"
#include "platform/sdk/Sdk.h"

using namespace game;

namespace {

class GameManagerTest : public fixtures::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Sdk::Reset();
    }
    void TearDown() override {
        // The callback captures a local of the test by reference, so it must not outlive that
        // test.
        GameManager::onCheckShowTuHao = nullptr;
        engine::Sdk::Reset();
        GameFixture::TearDown();
    }
};

TEST_F(GameManagerTest, PlayStartsTheRunOnceAndReportsOnlyThatTime) {
    int hudChecks = 0;
    GameManager::onCheckShowTuHao = [&] { ++hudChecks; };
    world.Step(1 / 60.0f);
    ASSERT_TRUE(gm->IsWaiting());
    gm->Play();
    // The second call finds the run already in progress, so both counters below must stay at 1.
    gm->Play();
    EXPECT_TRUE(gm->IsInProgress());
    EXPECT_EQ(engine::Sdk::analytics().eventCount(), 1u) << "one game-start report";
    EXPECT_EQ(hudChecks, 1);
}

// Every icon has its own string, so a special assistant given the plain icon, or the reverse,
// fails by name.
TEST_F(GameManagerTest, UpgradeIconsGoByKindNameBeforeValue) {
    gm->spritePumpAssistant = "pump";
    gm->spritePumpAssistantSpecail = "pump special";
    gm->spriteOilAssistant = "oil";
    gm->spriteOilAssistantSpecial = "oil special";
    gm->spriteScooter = "scooter";
    const std::pair<EUpgradeType, const char*> cases[] = {
        {EUpgradeType::PumpAssistant_Specal_2, "pump special"},
        {EUpgradeType::PumpAssistant_3, "pump"},
        {EUpgradeType::OilAssistant_3, "oil"},
        {EUpgradeType::OilAssistant_Specal, "oil special"},
        {EUpgradeType::Scooter, "scooter"},
    };
    for (const auto& [type, icon] : cases) EXPECT_EQ(gm->GetUpgradeIconByType(type), icon) << icon;
}

TEST_F(GameManagerTest, WithSoundSwitchedOffNoEffectPlays) {
    engine::GameObject* go = engine::GameObject::Create("Sound");
    auto* sound = go->AddComponent<SoundManager>();
    auto* fx = go->AddComponent<engine::AudioSource>();
    // With this off, only the Play call below can make the source report that it is playing.
    fx->playOnAwake = false;
    sound->effectsAudioSource = fx;
    sound->buttonSound = engine::AudioLibrary::Find("click");
    // Off comes first on purpose: a click started in the on round could still be sounding and
    // spoil the check for silence.
    for (bool on : {false, true}) {
        Profile::instance().settings.isMusicEnabled = on;
        SoundManager::Play(&SoundManager::buttonSound);
        EXPECT_EQ(fx->isPlaying(), on) << "the effects source is enabled either way";
    }
}

}  // namespace
