#pragma once
#include "platform/math/Vector3.h"

namespace game {

// Launch velocity that carries a body from `from` to `destination` under the physics gravity,
// leaving at `angle` degrees above the horizontal. When no such arc exists (a destination far
// below the launch relative to its distance), the arc for a destination at launch height is used,
// so the body still flies toward its target and lands short of it rather than not moving.
engine::Vector3 BallisticVelocity(const engine::Vector3& from, const engine::Vector3& destination, float angle);

}  // namespace game
