#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace engine {

// Plays clips through the current World's mixer. Sound stops when the source is disabled,
// its object deactivated or destroyed; a disabled source refuses to play.
class AudioSource : public Behaviour {
public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;  // playback rate, 0..3
    bool playOnAwake = true;  // plays `clip` each time the source is enabled
    bool mute = false;  // keeps playing, silently

    void Play();
    void Stop();  // the main clip and every one-shot
    void Pause();
    void UnPause();
    // Overlapping plays of clip on top of the main one; volumeScale multiplies volume.
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    // True while the main clip or any one-shot is sounding (paused counts as not playing).
    bool isPlaying() const;
    // Seconds into the main clip; 0 when it is not playing.
    float time() const;
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CanPlay() const;
};

}  // namespace engine
