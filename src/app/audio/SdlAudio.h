#pragma once
#include <vector>

#include <SDL.h>

namespace app {

// The sound device. The mixer lives on the game thread, so each frame queues freshly mixed
// samples for the frame's time and the mixer's voices advance by what was mixed. Without a
// usable device the game runs silent and the mixer keeps its own clock.
class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Opens the default device, falling back to SDL's silent "dummy" driver.
    bool Open();
    bool isOpen() const { return device_ != 0; }
    // After the frame's step, with its real duration.
    void Pump(float seconds);

private:
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    std::vector<float> buffer_;
    double carry_ = 0.0;  // fractions of a sample frame not yet mixed
};

}  // namespace app
