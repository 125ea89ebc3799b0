#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {

struct NavMeshBuildSettings;

// Walkable ground: the top face of a box (center and size in local space, following the
// transform's position, rotation and scale). The first enabled surface's agent settings
// drive the whole bake.
class NavMeshSurface final : public Behaviour {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{10, 0, 10};
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.25f;  // half the default radius, so its clearance is exact

    ~NavMeshSurface() override;
    void OnEnable() override;
    void OnDisable() override;

    NavMeshBuildSettings settings() const;
    // The four world-space corners of the walkable face.
    void TopCorners(Vector3 out[4]) const;

private:
    bool registered_ = false;
};

}  // namespace engine
