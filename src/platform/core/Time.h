#pragma once
#include <cstdint>

namespace engine {

// Frame timing, written by the World at the start of each frame and each physics step.
// Game code reads these like plain values and may set timeScale.
struct Time {
    static inline float time = 0.0f;               // game time at this frame (scaled)
    static inline double timeAsDouble = 0.0;
    static inline float deltaTime = 0.0f;          // scaled; fixedDeltaTime inside FixedUpdate
    static inline float unscaledDeltaTime = 0.0f;
    static inline float unscaledTime = 0.0f;
    static inline double unscaledTimeAsDouble = 0.0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0.0f;
    static inline float timeScale = 1.0f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline int64_t frameCount = 0;
    static inline float realtimeSinceStartup = 0.0f;
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        time = 0; timeAsDouble = 0; deltaTime = 0; unscaledDeltaTime = 0; unscaledTime = 0;
        unscaledTimeAsDouble = 0; fixedDeltaTime = 0.02f; fixedTime = 0; timeScale = 1;
        maximumDeltaTime = 1.0f / 3.0f; frameCount = 0; realtimeSinceStartup = 0; inFixedTimeStep = false;
    }
};

}  // namespace engine
