#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};  // local size, scaled by the transform
    WorldShape worldShape() const override;
    Vector3 dimensions() const override { return size; }
};

}  // namespace engine
