/*
 * Forwards each navmesh query and rebuild request to the one NavMeshSystem instance and returns
 * its answer, holding no state here.
 */
#include "platform/nav/NavMesh.h"

#include "platform/nav/NavMeshSystem.h"

namespace engine {

void NavMesh::Rebuild() { NavMeshSystem::Get().Rebuild(); }
bool NavMesh::IsBuilt() { return NavMeshSystem::Get().EnsureBuilt(); }
bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance) {
    return NavMeshSystem::Get().SamplePosition(point, hit, maxDistance);
}

}  // namespace engine
