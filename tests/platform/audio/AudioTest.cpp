/*
 * Plays synthesized and stock clips through AudioSource components and checks the voices, play
 * positions and mixed samples that result. Most tests let the World's time drive playback, while
 * the mixing test hands the clock to the mixer and pulls samples itself. MakeSource gives a source
 * that stays quiet until told to play. The last test needs no World: it examines the samples of
 * the background tune directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/MusicLoop.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneFile.h"

using namespace engine;

namespace {

// 0.25 s of a steady tone, no envelope, so rendered values can be predicted.
AudioClipPtr Sine(float freq, float seconds, float volume = 0.5f) {
    Tone t;
    t.startFrequency = t.endFrequency = freq;
    t.duration = seconds;
    t.attack = t.decay = 0.0f;
    t.volume = volume;
    return AudioClip::Synthesize("sine", AudioRecipe{t, std::nullopt});
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    void TearDown() override { Debug::SetEcho(true); }
    // A source starts by itself on enable unless playOnAwake is cleared, as
    // PlayOnAwakeStartsWhenEnabled shows. The object is therefore inactive while the source is set
    // up, and is switched on last.
    AudioSource* MakeSource(AudioClipPtr clip, bool loop) {
        GameObject* go = GameObject::Create("Speaker");
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->loop = loop;
        s->playOnAwake = false;
        go->SetActive(true);
        return s;
    }
    World world;
};

TEST_F(AudioTest, SynthesizedClipHasRecipeLengthAndStaysInRange) {
    AudioRecipe r;
    r.tone.waveform = EWaveform::Square;
    r.tone.volume = 2.0f;  // overdriven: must be clamped
    r.tone.duration = 0.1f;
    Tone upper = r.tone;
    // The first tone ends at 0.1 s and this one runs from 0.15 to 0.25 s, which gives the clip its
    // length. The silence check below reads sample 5512, at 0.125 s, in the middle of the gap.
    upper.delay = 0.15f;
    r.second = upper;
    AudioClipPtr clip = AudioClip::Synthesize("two", r);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_NEAR(clip->length(), 0.25f, 1e-3f);
    float peak = 0.0f;
    for (float v : clip->data()) peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f);
    // Clamping must cut the overdriven wave at full scale, not scale the whole clip down to
    // something quiet.
    EXPECT_GT(peak, 0.9f);
    // The gap between the two tones is silent.
    EXPECT_EQ(clip->data()[static_cast<size_t>(0.125f * 44100)], 0.0f);
}

TEST_F(AudioTest, StockClipsAreNamedAndNonSilent) {
    for (const char* name : {"click", "pop", "coin", "whoosh", "pumpHum", "footstep1", "success"}) {
        AudioClipPtr clip = AudioLibrary::Find(name);
        ASSERT_TRUE(clip) << name;
        float energy = 0.0f;
        // The sum of squares cannot cancel out as a plain sum of positive and negative samples
        // would.
        for (float v : clip->data()) energy += v * v;
        EXPECT_GT(energy, 1.0f) << name;
    }
    EXPECT_EQ(AudioLibrary::Find("no such clip"), nullptr);
}

TEST_F(AudioTest, OneShotStopsAfterItsLengthLoopKeepsPlaying) {
    AudioSource* once = MakeSource(Sine(440, 0.25f), false);
    AudioSource* looped = MakeSource(Sine(440, 0.25f), true);
    once->Play();
    looped->Play();
    world.RunSeconds(0.2f);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 0.2f, 0.02f);
    // 0.3 s have now passed, more than the 0.25 s clip, so the one-shot has ended and its position
    // is back at zero.
    world.RunSeconds(0.1f);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0.0f);

    world.RunSeconds(2.0f);
    EXPECT_TRUE(looped->isPlaying());
    // After 2.3 s the loop is in its tenth pass, so the position must wrap and not keep counting
    // up.
    EXPECT_LT(looped->time(), 0.25f);
    looped->loop = false;  // read live: the current pass is the last
    // Longer than one whole pass, so the clip runs out wherever in the pass it was.
    world.RunSeconds(0.3f);
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioTest, PlayOneShotOverlapsAndEndsIndependently) {
    AudioSource* s = MakeSource(Sine(440, 1.0f), true);
    s->Play();
    s->PlayOneShot(Sine(880, 0.1f), 0.5f);
    s->PlayOneShot(Sine(880, 0.1f), 0.5f);
    // One voice for the looping clip and one for each shot. The shots last 0.1 s, so the 0.2 s
    // below leave just the loop.
    EXPECT_EQ(AudioMixer::current().voices().size(), 3u);
    world.RunSeconds(0.2f);
    EXPECT_EQ(AudioMixer::current().voices().size(), 1u);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, PauseHoldsPositionStopAndDisableSilence) {
    AudioSource* s = MakeSource(Sine(440, 1.0f), false);
    s->Play();
    world.RunSeconds(0.1f);
    s->Pause();
    // Read after pausing, so that the half second that follows has to leave it unchanged.
    const float held = s->time();
    world.RunSeconds(0.5f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), held);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());

    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // refused with a warning
    s->PlayOneShot(Sine(440, 0.1f));
    EXPECT_FALSE(s->isPlaying());

    // Enabled and playing again, so that there is a voice for Destroy to silence; no frame is run
    // before the check.
    s->SetEnabled(true);
    s->Play();
    Object::Destroy(&s->gameObject());
    EXPECT_TRUE(AudioMixer::current().Voices().empty()) << "a destroyed source is silent at once";
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject* go = GameObject::Create("Music");
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = AudioLibrary::Find("music");
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, MixRendersKnownSineWithGainAndClamp) {
    AudioSource* s = MakeSource(Sine(441, 1.0f, 0.5f), false);
    s->volume = 0.8f;
    s->Play();
    AudioMixer& mixer = AudioMixer::current();
    // From here on playback advances through Mix and no longer through world time, which the half
    // second run further down confirms.
    mixer.externalClock = true;
    // Two channels of 100 frames, interleaved: frame i has its left sample at 2 * i and its right
    // one at 2 * i + 1.
    std::vector<float> out(2 * 100);
    mixer.Mix(out.data(), 100, 44100, 2);
    for (int i = 0; i < 100; ++i) {
        // The amplitude is the clip's 0.5 times the source's 0.8. At 441 Hz one cycle takes 44100
        // / 441 = 100 samples, so the buffer holds exactly one.
        const float expected = 0.4f * std::sin(2.0f * Mathf::PI * 441.0f * i / 44100.0f);
        ASSERT_NEAR(out[2 * i], expected, 1e-3f) << i;
        ASSERT_EQ(out[2 * i + 1], out[2 * i]);
    }
    EXPECT_NEAR(s->time(), 100.0f / 44100.0f, 1e-6f);
    world.RunSeconds(0.5f);
    EXPECT_NEAR(s->time(), 100.0f / 44100.0f, 1e-6f) << "the device owns the clock";

    // Half the output rate: each clip sample spans two output samples.
    std::vector<float> slow(4);
    s->SetTime(0.0f);
    // The buffer has room for just four samples, so leaving out the channel count must mean mono.
    mixer.Mix(slow.data(), 4, 22050);
    // At 22050 Hz each output step moves two clip samples, so output 1 is compared with clip
    // sample 2.
    EXPECT_NEAR(slow[1], 0.4f * std::sin(2.0f * Mathf::PI * 441.0f * 2 / 44100.0f), 1e-3f);

    // Loud voices sum past full scale and are clamped.
    s->volume = 4.0f;
    s->PlayOneShot(s->clip, 1.0f);
    // Rewinding the main voice puts it in step with the new shot, so the two waves add up instead
    // of partly cancelling.
    s->SetTime(0.0f);
    // 200 samples cover two full cycles, so both the crest and the trough are sure to be in the
    // buffer.
    std::vector<float> loud(200);
    mixer.Mix(loud.data(), 200, 44100);
    EXPECT_EQ(*std::max_element(loud.begin(), loud.end()), 1.0f);
    EXPECT_EQ(*std::min_element(loud.begin(), loud.end()), -1.0f);

    s->mute = true;
    mixer.Mix(loud.data(), 200, 44100);
    // The shot is a one-second clip and has barely begun, so a zero peak shows that mute covers it
    // as well as the main voice.
    EXPECT_EQ(*std::max_element(loud.begin(), loud.end()), 0.0f);
}

TEST_F(AudioTest, ListenerPauseAndVolumeApplyToEverySource) {
    AudioSource* s = MakeSource(Sine(441, 1.0f, 0.5f), false);
    s->Play();
    AudioListener::SetPause(true);
    world.RunSeconds(0.3f);
    // Play was called, yet the position has not moved at all: the listener's pause holds a voice
    // from its very first sample.
    EXPECT_EQ(s->time(), 0.0f);
    AudioListener::SetPause(false);
    AudioListener::SetVolume(0.5f);
    auto voices = AudioMixer::current().Voices();
    ASSERT_EQ(voices.size(), 1u);
    // The source's own volume was left alone, so the listener's 0.5 must already be part of what
    // the voice reports.
    EXPECT_FLOAT_EQ(voices[0].volume, 0.5f);
    EXPECT_EQ(voices[0].source, s);
}

TEST_F(AudioTest, LevelDataNamesClipsAndRejectsUnknownOnes) {
    Scene* scene = world.CreateScene("T", "", 0);
    std::vector<GameObject*> roots;
    std::vector<std::string> errors;
    ASSERT_TRUE(SceneFile::LoadText(
        R"({"objects": [{"name": "Pump", "components": [{"type": "AudioSource", "clip": "pumpHum", "loop": true}]}]})",
        "t", scene, roots, errors))
        << (errors.empty() ? "" : errors[0]);
    auto* s = roots[0]->GetComponent<AudioSource>();
    // Compares pointers: the loaded source shares the library's clip and does not hold its own
    // copy.
    EXPECT_EQ(s->clip, AudioLibrary::Find("pumpHum"));
    SceneFile::Activate(roots);
    EXPECT_TRUE(s->isPlaying());

    roots.clear();
    EXPECT_FALSE(SceneFile::LoadText(
        R"({"objects": [{"name": "X", "components": [{"type": "AudioSource", "clip": "nope"}]}]})", "t", scene,
        roots, errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("unknown audio clip 'nope'"), std::string::npos);
}

// The background tune: whole bars at its tempo, sound in every bar, within full scale, and
// no click where it wraps around.
TEST(MusicLoopTest, TheTuneIsASeamlessLoopOfWholeBars) {
    const AudioClipPtr music = AudioLibrary::Find("music");
    ASSERT_TRUE(music);
    EXPECT_EQ(AudioLibrary::Find("music"), music) << "made once";
    const std::vector<float>& s = music->data();
    ASSERT_EQ(music->samples(), MusicLoop::LoopSamples(AudioClip::kSampleRate));
    EXPECT_NEAR(music->length(), MusicLoop::kBars * MusicLoop::kBeatsPerBar * 60.0f / MusicLoop::kBeatsPerMinute, 1e-3f);
    const int bar = MusicLoop::SamplesPerBeat(AudioClip::kSampleRate) * MusicLoop::kBeatsPerBar;
    float peak = 0.0f;
    for (int b = 0; b < MusicLoop::kBars; ++b) {
        // A bar has thousands of samples, and a double keeps the small squares from being rounded
        // away as the sum grows.
        double sum = 0.0;
        for (int i = b * bar; i < (b + 1) * bar; ++i) {
            sum += static_cast<double>(s[i]) * s[i];
            peak = std::max(peak, std::fabs(s[i]));
        }
        // Root mean square over one bar, so a single silent bar fails even when its neighbours are
        // loud.
        EXPECT_GT(std::sqrt(sum / bar), 0.05) << "bar " << b;
    }
    EXPECT_LE(peak, 0.9f + 1e-6f);
    // When the loop wraps, the first sample follows the last, and a jump between them would be
    // heard as a click.
    EXPECT_LT(std::fabs(s.front() - s.back()), 0.05f) << "the wrap clicks";
}

}  // namespace
