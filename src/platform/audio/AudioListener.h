#pragma once

namespace engine {

// The ear of the current World: master volume and a global pause for every source.
class AudioListener {
public:
    static float volume();
    static void SetVolume(float v);
    static bool pause();
    static void SetPause(bool paused);
};

}  // namespace engine
