/*
 * Blends two colours with t held to 0..1, so results stay between the endpoints.
 */
#include "platform/math/Color.h"

#include "platform/math/Mathf.h"

namespace engine {

Color Color::Lerp(Color from, Color to, float t) { return LerpUnclamped(from, to, Mathf::Clamp01(t)); }

}  // namespace engine
