#include "platform/core/Random.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace engine {

namespace {

struct State {
    std::uint32_t x, y, z, w;
};

State state{};
bool seeded = false;

// splitmix64 spreads a small seed over all 128 bits; adjacent seeds would
// otherwise start with near-identical states.
std::uint64_t SplitMix(std::uint64_t& s) {
    std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

void Seed(std::uint64_t seed) {
    std::uint64_t s = seed;
    std::uint64_t a = SplitMix(s);
    std::uint64_t b = SplitMix(s);
    state = {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(a >> 32),
             static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(b >> 32)};
    // All-zero is the one state xorshift never leaves.
    if ((state.x | state.y | state.z | state.w) == 0) state.w = 1;
    seeded = true;
}

} // namespace

void Random::InitState(int seed) {
    Seed(static_cast<std::uint32_t>(seed));
}

std::uint32_t Random::Next() {
    if (!seeded) {
        std::random_device device;
        auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        Seed(now ^ (static_cast<std::uint64_t>(device()) << 32));
    }
    std::uint32_t t = state.x ^ (state.x << 11);
    state.x = state.y;
    state.y = state.z;
    state.z = state.w;
    state.w = state.w ^ (state.w >> 19) ^ t ^ (t >> 8);
    return state.w;
}

int Random::Range(int min, int max) {
    if (min == max) return min;
    // The span needs 33 bits at the extremes, so work in 64.
    bool flipped = max < min;
    std::int64_t lo = flipped ? max : min;
    std::int64_t hi = flipped ? min : max;
    auto span = static_cast<std::uint64_t>(hi - lo);
    // Multiply-shift maps 32 random bits onto [0, span) without a division.
    auto offset = static_cast<std::int64_t>((static_cast<std::uint64_t>(Next()) * span) >> 32);
    return static_cast<int>(flipped ? hi - offset : lo + offset);
}

float Random::Value() {
    constexpr std::uint32_t mask = 0x7FFFFF;
    return static_cast<float>(Next() & mask) / static_cast<float>(mask);
}

float Random::Range(float min, float max) {
    float t = Value();
    // This form hits both ends exactly and can't overflow on wide ranges;
    // rounding may still step just outside, hence the clamp.
    float v = min * (1.0f - t) + max * t;
    return std::clamp(v, std::min(min, max), std::max(min, max));
}

void Random::InsideUnitCircle(float& x, float& y) {
    // Rejection keeps the distribution uniform; ~1.27 tries on average.
    do {
        x = Range(-1.0f, 1.0f);
        y = Range(-1.0f, 1.0f);
    } while (x * x + y * y > 1.0f);
}

} // namespace engine
