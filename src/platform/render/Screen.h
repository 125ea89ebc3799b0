#pragma once

namespace engine {

// Size of the surface the game draws to. Headless runs keep the defaults; the windowed front
// end writes the real drawable size whenever the window changes.
struct Screen {
    static inline int width = 1280;
    static inline int height = 720;
    static inline float dpi = 96.0f;

    static void SetResolution(int w, int h) {
        width = w > 0 ? w : 1;
        height = h > 0 ? h : 1;
    }
    static void Reset() {
        width = 1280;
        height = 720;
        dpi = 96.0f;
    }
};

}  // namespace engine
