/*
 * Forwards the master volume and pause to fields of the current World's mixer; nothing is kept or
 * clamped here.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixer.h"

namespace engine {

float AudioListener::volume() { return AudioMixer::current().volume; }
void AudioListener::SetVolume(float v) { AudioMixer::current().volume = v; }
bool AudioListener::pause() { return AudioMixer::current().paused; }
void AudioListener::SetPause(bool paused) { AudioMixer::current().paused = paused; }

}  // namespace engine
