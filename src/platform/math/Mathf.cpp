/*
 * Implements the scalar stepping, rounding, wrapping and smoothing helpers. The angle functions
 * build on each other: Repeat wraps a difference, DeltaAngle makes it signed, and the angle blend
 * and step follow that delta so they turn the short way. No state is kept here; SmoothDamp updates
 * the velocity its caller passes in.
 */
#include "platform/math/Mathf.h"

namespace engine {

// A negative maxDelta never snaps and moves away from target: 0 towards 10 by -3 gives -3.
float Mathf::MoveTowards(float current, float target, float maxDelta) {
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// The comparison is strict, so the absolute floor is what lets 0 match 0. At 1000 the tolerance is
// 0.001.
bool Mathf::Approximately(float a, float b) { return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f); }

float Mathf::Round(float v) {
    const float lower = std::floor(v);
    const float fraction = v - lower;
    if (fraction < 0.5f) return lower;
    if (fraction > 0.5f) return lower + 1.0f;
    // Reached only on an exact half. -2.5 has lower -3, which is odd, so it becomes -2.
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// The floor makes negatives wrap upwards: -30 with length 360 gives 330. The clamp absorbs
// round-off; length must be positive.
float Mathf::Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 stays 4 after wrapping at 6, then folds back to 3 - 1 = 2.
    return length - Abs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float Mathf::LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    const float delta = DeltaAngle(current, target);
    if (Abs(delta) <= maxDelta) return target;
    // Heads for current + delta, not target, since the raw target may lie the long way round.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    smoothTime = Max(0.0001f, smoothTime);
    // Returns before dividing or integrating, leaving velocity untouched while time stands still.
    if (deltaTime <= 0.0f) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // Cheap approximation of exp(-x), accurate enough over a frame.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    // Equal to target unless the speed limit shortened change; then the spring aims at this nearer
    // point.
    const float goal = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float result = goal + (change + temp) * decay;
    // The approximation can step past the target; land on it instead.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

}  // namespace engine
