/*
 * Holds the playback settings of one source and passes its requests to the current World's mixer,
 * where the voices and their positions live. Starting a sound goes through AudioMixer::current(),
 * while stopping, pausing and queries use Find and do nothing, or report silence, when there is no
 * mixer. Enabling may start the clip and disabling stops everything.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Debug.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning("Can not play a disabled audio source");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay()) return;
    if (!clip) {
        // Playing with no clip ends the main voice: without its clip the mixer prunes it next
        // time. One-shots carry on.
        if (AudioMixer* m = AudioMixer::Find())
            if (AudioVoice* v = m->MainVoice(*this)) v->clip = nullptr;
        return;
    }
    AudioMixer::current().Play(*this, clip);
}

void AudioSource::Stop() {
    if (AudioMixer* m = AudioMixer::Find()) m->Stop(*this);
}

void AudioSource::Pause() {
    if (AudioMixer* m = AudioMixer::Find()) m->SetPaused(*this, true);
}

void AudioSource::UnPause() {
    if (AudioMixer* m = AudioMixer::Find()) m->SetPaused(*this, false);
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot || !CanPlay()) return;
    AudioMixer::current().PlayOneShot(*this, std::move(oneShot), volumeScale);
}

bool AudioSource::isPlaying() const {
    const AudioMixer* m = AudioMixer::Find();
    return m && m->IsPlaying(*this);
}

float AudioSource::time() const {
    AudioMixer* m = AudioMixer::Find();
    const AudioVoice* v = m ? m->MainVoice(*this) : nullptr;
    return v ? v->time() : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    AudioMixer* m = AudioMixer::Find();
    AudioVoice* v = m ? m->MainVoice(*this) : nullptr;
    if (!v || !v->clip) return;
    // The position must stay below the sample count because Mix indexes the clip with it. For 1000
    // samples at 1000 Hz, 5 s lands on sample 999 and a negative time on 0.
    const double last = std::max(0, v->clip->samples() - 1);
    v->position = std::clamp(static_cast<double>(seconds) * v->clip->frequency(), 0.0, last);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// The voices are dropped, not paused, so enabling again starts the clip from its beginning.
void AudioSource::OnDisable() { Stop(); }

FORECOURT_TYPE(AudioSource, Behaviour) {
    t.Field("clip", &AudioSource::clip);
    t.Field("loop", &AudioSource::loop);
    t.Field("volume", &AudioSource::volume);
    t.Field("pitch", &AudioSource::pitch);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("mute", &AudioSource::mute);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
    t.Method("Pause", &AudioSource::Pause);
    t.Method("UnPause", &AudioSource::UnPause);
}

}  // namespace engine
