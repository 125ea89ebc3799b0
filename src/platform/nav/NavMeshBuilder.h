#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class dtNavMesh;

namespace engine {

// Voxel settings of one navmesh bake, in world units and degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.25f;  // half the default radius, so its clearance is exact
};

// A volume cut out of the walkable area: a convex footprint on the ground plane (x, z)
// between two heights.
struct NavMeshCutout {
    std::vector<Vector2> footprint;
    float minY = 0.0f;
    float maxY = 0.0f;
};

// Everything a bake needs: walkable triangles (any winding) and the volumes to cut out.
struct NavMeshBuildInput {
    NavMeshBuildSettings settings;
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<NavMeshCutout> cutouts;
};

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

// Voxelises the input with Recast and packs the result into a single-tile Detour navmesh.
// Returns null (and a reason) when nothing walkable is left.
class NavMeshBuilder {
public:
    static NavMeshPtr Build(const NavMeshBuildInput& input, std::string* error = nullptr);
    // Build, but an input byte for byte equal to one of the last few baked gets a mesh made
    // from that bake's data instead of running Recast again: the same mesh, far cheaper.
    static NavMeshPtr BuildKept(const NavMeshBuildInput& input, std::string* error = nullptr);
    // Lets BuildKept keep bakes in `dir` too, for later runs of the same `program` (a name
    // that changes with every build of the game and of its libraries); "" keeps none there.
    static void KeepBakesIn(const std::string& dir, const std::string& program);
    // Drops the bakes kept in memory, as a new run starts without them.
    static void ForgetKeptBakes();
    // Convex hull of ground-plane points (monotone chain); used for the footprints of cutouts.
    static std::vector<Vector2> ConvexHull(std::vector<Vector2> points);
};

}  // namespace engine
