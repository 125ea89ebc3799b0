#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    ColliderSetting<Vector3> size = Vector3{1, 1, 1};  // local size, scaled by the transform
    WorldShape worldShape() const override;
    Vector3 dimensions() const override { return size; }
};

}  // namespace engine
