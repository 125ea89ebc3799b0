// The shipped game's background music: the synthesized loop, on the sound switch.
#include <gtest/gtest.h>

#include "game/ShippedGameFixture.h"
#include "core/SoundManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "ui/UISettings.h"

namespace game {
namespace {

class MusicTest : public fixtures::ShippedGameFixture {
protected:
    MusicTest() : ShippedGameFixture(5) {}
};

TEST_F(MusicTest, TheLoopPlaysFromTheStartAndFollowsTheSoundSwitch) {
    // Gives the scene a few frames to bring up the two singletons read next.
    world.RunFrames(5);
    ASSERT_TRUE(SoundManager::singleton && UISettings::singleton);
    engine::AudioSource* music = SoundManager::singleton->musicAudioSource.get();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->clip);
    EXPECT_EQ(music->clip->name(), "music");
    // A length above ten seconds tells the music loop from a short effect.
    EXPECT_GT(music->clip->length(), 10.0f);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());

    // The handler takes no value: each call flips the switch, so the first stops the music and the
    // second brings it back.
    UISettings::singleton->OnMusicSliderValueChanged();
    // The source is checked after two frames, which leaves time for the changed setting to reach
    // it.
    world.RunFrames(2);
    EXPECT_FALSE(music->isPlaying());
    UISettings::singleton->OnMusicSliderValueChanged();
    world.RunFrames(2);
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
}  // namespace game
