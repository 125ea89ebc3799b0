/*
 * Offers the top face of a box to the navmesh bake. While enabled it is listed with NavMeshSystem,
 * whose Rebuild reads the agent settings and the four corners from here; the fields themselves are
 * exposed through the type registry.
 */
#include "platform/nav/NavMeshSurface.h"

#include "platform/core/GameObject.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshSystem.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

FORECOURT_TYPE(NavMeshSurface, Behaviour) {
    t.Field("center", &NavMeshSurface::center).Unit("units");
    t.Field("size", &NavMeshSurface::size).Unit("units").Doc("box whose top face is walkable");
    t.Field("agentRadius", &NavMeshSurface::agentRadius).Unit("units").Doc("clearance kept from edges and obstacles");
    t.Field("agentHeight", &NavMeshSurface::agentHeight).Unit("units");
    t.Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb).Unit("units");
    t.Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope).Unit("degrees");
    t.Field("cellSize", &NavMeshSurface::cellSize).Unit("units").Doc("voxel size of the bake");
}

NavMeshSurface::~NavMeshSurface() {
    // Covers destruction while still enabled, since the system keeps a raw pointer and a user
    // count. After OnDisable the flag is false, so the count is not released twice.
    if (registered_) NavMeshSystem::Get().RemoveSurface(this);
}

void NavMeshSurface::OnEnable() {
    registered_ = true;
    NavMeshSystem::Get().AddSurface(this);
}

void NavMeshSurface::OnDisable() {
    registered_ = false;
    NavMeshSystem::Get().RemoveSurface(this);
}

NavMeshBuildSettings NavMeshSurface::settings() const {
    return NavMeshBuildSettings{agentRadius, agentHeight, agentMaxClimb, agentMaxSlope, cellSize};
}

void NavMeshSurface::TopCorners(Vector3 out[4]) const {
    const Vector3 h = size * 0.5f;
    const Transform& t = transform();
    // The corners run around the rim, so Rebuild's triangles 0-1-2 and 0-2-3 share the diagonal
    // 0-2 and cover the face without overlap.
    out[0] = t.TransformPoint(center + Vector3{-h.x, h.y, -h.z});
    out[1] = t.TransformPoint(center + Vector3{-h.x, h.y, h.z});
    out[2] = t.TransformPoint(center + Vector3{h.x, h.y, h.z});
    out[3] = t.TransformPoint(center + Vector3{h.x, h.y, -h.z});
}

}  // namespace engine
