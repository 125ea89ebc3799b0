#pragma once

#include <cstdint>

#include "platform/math/Vector2.h"

namespace engine {

// Global game RNG: xorshift128, so a seed replays identically on every
// compiler and library (std:: distributions don't promise that).
// Not synchronised: draw from the main thread only. Until InitState is
// called the state is seeded from the clock and std::random_device.
class Random {
public:
    static void InitState(int seed);

    // Upper bound exclusive: [min, max). Returns min when max == min.
    // With max < min the roles flip and the result lies in (max, min].
    static int Range(int min, int max);
    // Both ends inclusive, in either order.
    static float Range(float min, float max);
    // [0, 1], both ends inclusive.
    static float Value();
    static float value() { return Value(); }
    // Uniform point with x*x + y*y <= 1.
    static void InsideUnitCircle(float& x, float& y);
    static Vector2 insideUnitCircle() {
        Vector2 v;
        InsideUnitCircle(v.x, v.y);
        return v;
    }

private:
    static std::uint32_t Next();
};

} // namespace engine
