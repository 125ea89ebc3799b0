/*
 * Turns a local-space box into a world-space cutout for navmesh bakes, and keeps the obstacle
 * registered with the shared NavMeshSystem while it is enabled.
 */
#include "platform/nav/NavMeshObstacle.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

FORECOURT_TYPE(NavMeshObstacle, Behaviour) {
    t.Field("center", &NavMeshObstacle::center).Unit("units");
    t.Field("size", &NavMeshObstacle::size).Unit("units");
}

NavMeshObstacle::~NavMeshObstacle() {
    // Skipped once OnDisable has run, so removal is not requested twice.
    if (registered_) NavMeshSystem::Get().RemoveObstacle(this);
}

void NavMeshObstacle::OnEnable() {
    registered_ = true;
    NavMeshSystem::Get().AddObstacle(this);
}

void NavMeshObstacle::OnDisable() {
    registered_ = false;
    NavMeshSystem::Get().RemoveObstacle(this);
}

NavMeshCutout NavMeshObstacle::cutout() const {
    const Vector3 h = size * 0.5f;
    const Transform& t = transform();
    NavMeshCutout c;
    // The range starts inverted so that the first corner replaces both ends.
    c.minY = std::numeric_limits<float>::max();
    c.maxY = std::numeric_limits<float>::lowest();
    std::vector<Vector2> ground;
    for (int i = 0; i < 8; ++i) {
        // The bits of i pick the sides: i = 5 has bits 0 and 2 set, giving +x, -y, +z.
        Vector3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        Vector3 w = t.TransformPoint(center + corner);
        ground.push_back({w.x, w.z});
        c.minY = std::min(c.minY, w.y);
        c.maxY = std::max(c.maxY, w.y);
    }
    // The hull drops corners that coincide on the ground, as the top and bottom ones of an upright
    // box do, and inner ones of a tilted box.
    c.footprint = NavMeshBuilder::ConvexHull(std::move(ground));
    return c;
}

}  // namespace engine
