#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// A cylinder with hemispherical caps along the local axis `direction` (0 = x, 1 = y, 2 = z).
// `height` is the whole length including the caps; a height below twice the radius is a sphere.
class CapsuleCollider final : public Collider {
public:
    ColliderSetting<float> radius = 0.5f;
    ColliderSetting<float> height = 2.0f;
    ColliderSetting<int> direction = 1;
    WorldShape worldShape() const override;
    Vector3 dimensions() const override { return {radius, height, static_cast<float>(direction)}; }
};

}  // namespace engine
