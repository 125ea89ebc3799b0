#pragma once
#include "platform/math/Vector3.h"

namespace engine {

struct NavMeshHit {
    Vector3 position{0, 0, 0};
    float distance = 0.0f;
    bool hit = false;
};

// Scene-wide navmesh queries. The mesh is baked from the enabled surfaces and obstacles on
// first use and again after any of them is enabled or disabled.
class NavMesh {
public:
    // Bakes now (e.g. after moving obstacles). Agents keep their destinations.
    static void Rebuild();
    static bool IsBuilt();
    // Nearest point of the mesh within maxDistance of point.
    static bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance);
};

}  // namespace engine
