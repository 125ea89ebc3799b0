/*
 * Keeps one flat list of voices, at most one main voice per source plus its one-shots, and reads
 * loop, pitch and gain from the source whenever a voice is used. Time reaches the voices either
 * through Mix, which also renders them, or through Advance, and both step them with Move. A voice
 * that ends loses its clip, and Prune then erases it.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/service/WorldService.h"

namespace engine {

AudioMixer& AudioMixer::current() { return WorldService<AudioMixer>::Get(); }
AudioMixer* AudioMixer::Find() { return WorldService<AudioMixer>::Find(); }

void AudioMixer::Play(AudioSource& source, AudioClipPtr clip) {
    // Restarting the existing voice in place is what keeps a source to a single main voice.
    if (AudioVoice* v = MainVoice(source)) {
        v->clip = std::move(clip);
        v->position = 0.0;
        v->paused = false;
        return;
    }
    AudioVoice v;
    v.source = &source;
    v.clip = std::move(clip);
    voices_.push_back(std::move(v));
}

void AudioMixer::PlayOneShot(AudioSource& source, AudioClipPtr clip, float volumeScale) {
    AudioVoice v;
    v.source = &source;
    v.clip = std::move(clip);
    v.volumeScale = volumeScale;
    v.oneShot = true;
    voices_.push_back(std::move(v));
}

void AudioMixer::Stop(const AudioSource& source) {
    std::erase_if(voices_, [&](const AudioVoice& v) { return v.source.raw() == &source; });
}

void AudioMixer::SetPaused(const AudioSource& source, bool pause) {
    for (AudioVoice& v : voices_)
        if (v.source.raw() == &source) v.paused = pause;
}

// The result points into voices_, so use it before anything adds or erases a voice.
AudioVoice* AudioMixer::MainVoice(const AudioSource& source) {
    for (AudioVoice& v : voices_)
        if (!v.oneShot && v.source.get() == &source) return &v;
    return nullptr;
}

bool AudioMixer::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const AudioVoice& v) { return !v.paused && v.source.get() == &source; });
}

std::vector<AudioVoiceState> AudioMixer::Voices() const {
    std::vector<AudioVoiceState> out;
    for (const AudioVoice& v : voices_) {
        // This method is const and cannot prune, so voices whose source is gone are skipped here.
        if (!v.source) continue;
        out.push_back({v.source.get(), v.clip, v.time(), GainOf(v), PitchOf(v), LoopsOf(v), v.paused});
    }
    return out;
}

float AudioMixer::GainOf(const AudioVoice& v) const {
    const AudioSource* s = v.source.get();
    if (!s || s->mute) return 0.0f;
    // Negative volumes count as 0. A source at 0.5 with scale 0.8 under a listener at 0.5 gives
    // 0.2.
    return std::max(0.0f, s->volume) * v.volumeScale * std::max(0.0f, volume);
}

// Reverse playback is not supported; a pitch of 0 holds the voice in place.
float AudioMixer::PitchOf(const AudioVoice& v) const {
    const AudioSource* s = v.source.get();
    return s ? std::clamp(s->pitch, 0.0f, 3.0f) : 1.0f;
}

bool AudioMixer::LoopsOf(const AudioVoice& v) const {
    const AudioSource* s = v.source.get();
    return !v.oneShot && s && s->loop;
}

bool AudioMixer::Move(AudioVoice& v, double samples) const {
    const double n = v.clip ? v.clip->samples() : 0;
    if (n <= 0) return false;
    v.position += samples;
    if (v.position < n) return true;
    if (!LoopsOf(v)) return false;
    // The remainder keeps the overshoot, so the loop stays in time: in a 1000-sample clip, 990
    // moved by 25 becomes 15. It also copes with a step longer than the clip.
    v.position = std::fmod(v.position, n);
    return true;
}

void AudioMixer::Prune() {
    std::erase_if(voices_, [](const AudioVoice& v) { return !v.source || !v.clip || v.clip->samples() == 0; });
}

void AudioMixer::Mix(float* out, int frames, int sampleRate, int channels) {
    if (!out || frames <= 0 || sampleRate <= 0 || channels <= 0) return;
    // Silence is written before the pause check, so a paused mixer still hands back a valid
    // buffer.
    std::fill(out, out + static_cast<size_t>(frames) * channels, 0.0f);
    // The loop below uses v.clip and its samples unchecked, so voices without them must go first.
    Prune();
    if (paused) return;
    std::vector<float> mono(static_cast<size_t>(frames), 0.0f);
    for (size_t i = 0; i < voices_.size(); ++i) {
        AudioVoice& v = voices_[i];
        if (v.paused) continue;
        const std::vector<float>& data = v.clip->data();
        const int n = static_cast<int>(data.size());
        // Clip samples per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output steps by
        // 0.5.
        const double step = static_cast<double>(v.clip->frequency()) / sampleRate * PitchOf(v);
        const float gain = GainOf(v);
        const bool loop = LoopsOf(v);
        bool alive = true;
        for (int f = 0; f < frames && alive; ++f) {
            const int a = static_cast<int>(v.position);
            // Position 2.25 blends three quarters of sample 2 with one quarter of sample 3. On the
            // last sample a loop blends towards its first sample, while other voices hold the last
            // one.
            const int b = a + 1 < n ? a + 1 : (loop ? 0 : a);
            const float t = static_cast<float>(v.position - a);
            mono[f] += gain * (data[a] + (data[b] - data[a]) * t);
            alive = Move(v, step);
        }
        if (!alive) v.clip = nullptr;  // finished; pruned below
    }
    Prune();
    for (int f = 0; f < frames; ++f) {
        // Clamped after summing: two voices at 0.7 add up to 1.4 and come out as 1.
        const float s = std::clamp(mono[f], -1.0f, 1.0f);
        for (int c = 0; c < channels; ++c) out[static_cast<size_t>(f) * channels + c] = s;
    }
}

void AudioMixer::Advance(float seconds) {
    Prune();
    if (paused || seconds <= 0.0f) return;
    for (AudioVoice& v : voices_) {
        if (v.paused) continue;
        if (!Move(v, static_cast<double>(seconds) * v.clip->frequency() * PitchOf(v))) v.clip = nullptr;
    }
    Prune();
}

void AudioMixer::PostLateUpdate() {
    // With an external clock Mix already moves the voices; advancing here too would run them at
    // double speed.
    if (!externalClock) Advance(Time::unscaledDeltaTime);
}

}  // namespace engine
