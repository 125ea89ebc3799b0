#include "app/audio/SdlAudio.h"

#include "platform/audio/AudioMixer.h"

namespace app {

namespace {
constexpr double kLeadSeconds = 0.06;  // queued ahead: enough to ride out a slow frame
}

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
    if (!device_) {
        // No sound card (ALSA initialises but cannot open): play into the void instead.
        SDL_AudioQuit();
        if (SDL_AudioInit("dummy") == 0) device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
    }
    if (!device_) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::Pump(float seconds) {
    engine::AudioMixer& mixer = engine::AudioMixer::current();
    if (!device_) {
        mixer.externalClock = false;
        return;
    }
    // Mix the frame's worth of real time, so voices keep pace with the clock whatever the
    // device does; the queue level only tops up an underrun or drops a stalled backlog.
    mixer.externalClock = true;
    const int frameBytes = static_cast<int>(sizeof(float)) * spec_.channels;
    const int lead = static_cast<int>(spec_.freq * kLeadSeconds);
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_)) / frameBytes;
    if (queued > lead * 4) SDL_ClearQueuedAudio(device_);
    carry_ += static_cast<double>(seconds) * spec_.freq;
    int frames = static_cast<int>(carry_);
    carry_ -= frames;
    if (queued < lead / 2) frames += lead / 2 - queued;
    if (frames <= 0) return;
    buffer_.assign(static_cast<size_t>(frames) * spec_.channels, 0.0f);
    mixer.Mix(buffer_.data(), frames, spec_.freq, spec_.channels);
    SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(buffer_.size() * sizeof(float)));
}

}  // namespace app
