#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace engine {

class AudioSource;

// One clip playing on a source. Loop, pitch, volume and mute are read from the source as it
// plays, so changing them takes effect at once; one-shots never loop.
struct AudioVoice {
    Ref<AudioSource> source;
    AudioClipPtr clip;
    double position = 0.0;  // in clip samples
    float volumeScale = 1.0f;
    bool oneShot = false;
    bool paused = false;
    float time() const { return clip && clip->frequency() > 0 ? static_cast<float>(position / clip->frequency()) : 0.0f; }
};

// What a front end needs to know about a voice.
struct AudioVoiceState {
    const AudioSource* source = nullptr;
    AudioClipPtr clip;
    float time = 0.0f;    // s into the clip
    float volume = 0.0f;  // effective gain: source volume x one-shot scale x listener, 0 when muted
    float pitch = 1.0f;
    bool loop = false;
    bool paused = false;
};

// The current World's playing voices. Mix renders and advances them; a front end that owns
// an audio device calls Mix on the game thread once per frame with that frame's sample
// count (queued audio) and sets externalClock. Otherwise the frame advances the voices by
// unscaled frame time, so headless runs see clips end at the same moments.
class AudioMixer : public WorldSystem {
public:
    static AudioMixer& current();
    static AudioMixer* Find();  // null until the current World has played anything

    bool externalClock = false;
    float volume = 1.0f;  // the listener's master gain
    bool paused = false;  // the listener's pause: nothing advances or sounds

    // The source's main voice restarts; one-shots are added alongside it.
    void Play(AudioSource& source, AudioClipPtr clip);
    void PlayOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale);
    void Stop(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool pause);
    AudioVoice* MainVoice(const AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;

    const std::vector<AudioVoice>& voices() const { return voices_; }
    std::vector<AudioVoiceState> Voices() const;

    // Sums every audible voice into out (interleaved, the same signal on each channel),
    // clamped to [-1, 1], and moves the voices on by `frames` samples at sampleRate.
    void Mix(float* out, int frames, int sampleRate, int channels = 1);
    // Moves the voices on without rendering.
    void Advance(float seconds);

    void PostLateUpdate() override;

private:
    float GainOf(const AudioVoice& v) const;
    float PitchOf(const AudioVoice& v) const;
    bool LoopsOf(const AudioVoice& v) const;
    // False once a non-looping voice has run past its clip's end.
    bool Move(AudioVoice& v, double samples) const;
    void Prune();

    std::vector<AudioVoice> voices_;
};

}  // namespace engine
