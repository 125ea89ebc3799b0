#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {

struct NavMeshCutout;

// A static box carved out of the navmesh when it is baked (center and size in local space,
// following the transform). Enabling or disabling it re-bakes; after moving one, call
// NavMesh::Rebuild().
class NavMeshObstacle final : public Behaviour {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

    ~NavMeshObstacle() override;
    void OnEnable() override;
    void OnDisable() override;

    NavMeshCutout cutout() const;

private:
    bool registered_ = false;
};

}  // namespace engine
