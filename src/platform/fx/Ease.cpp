/*
 * Maps linear progress to eased progress through one stateless switch, clamping first so input
 * outside 0..1 holds at the end values.
 */
#include "platform/fx/Ease.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

float Ease::Evaluate(EEase ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float u = 1.0f - t;
    switch (ease) {
        case EEase::Linear: return t;
        case EEase::InSine: return 1.0f - std::cos(t * Mathf::PI * 0.5f);
        case EEase::OutSine: return std::sin(t * Mathf::PI * 0.5f);
        case EEase::InOutSine: return 0.5f * (1.0f - std::cos(Mathf::PI * t));
        case EEase::InQuad: return t * t;
        case EEase::OutQuad: return 1.0f - u * u;
        // Both halves give 0.5 at t = 0.5 (2 * 0.25 and 1 - 2 * 0.25), so the curve has no jump.
        case EEase::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case EEase::InCubic: return t * t * t;
        case EEase::OutCubic: return 1.0f - u * u * u;
        case EEase::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
        case EEase::OutBack: {
            const float s = 1.70158f;
            // At t = 0.5 this is 1 - 0.338 + 0.425, about 1.088: past the target before settling
            // back to 1.
            return 1.0f + (s + 1.0f) * (t - 1.0f) * (t - 1.0f) * (t - 1.0f) + s * (t - 1.0f) * (t - 1.0f);
        }
    }
    return t;
}

}  // namespace engine
