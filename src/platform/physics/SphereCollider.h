#pragma once
#include "platform/physics/Collider.h"

namespace engine {

// The radius scales with the largest axis of the lossy scale.
class SphereCollider final : public Collider {
public:
    ColliderSetting<float> radius = 0.5f;
    WorldShape worldShape() const override;
    Vector3 dimensions() const override { return {radius, 0.0f, 0.0f}; }
};

}  // namespace engine
