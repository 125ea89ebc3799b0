#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include <unistd.h>

#include "platform/core/FileRead.h"

namespace engine {

void NavMeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }

namespace {

// Owners for Recast's intermediate products.
struct RecastParts {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~RecastParts() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

std::nullptr_t Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return nullptr;
}

constexpr unsigned short kWalkableFlag = 1;

}  // namespace

std::vector<Vector2> NavMeshBuilder::ConvexHull(std::vector<Vector2> pts) {
    std::sort(pts.begin(), pts.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (pts.size() < 3) return pts;
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    std::vector<Vector2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    hull.resize(k - 1);
    return hull;
}

namespace {

// The Recast bake, packed as the data of one Detour tile (dtAlloc'd; the caller owns it).
unsigned char* Bake(const NavMeshBuildInput& in, int& size, std::string* error) {
    const NavMeshBuildSettings& s = in.settings;
    const int nverts = static_cast<int>(in.vertices.size());
    const int ntris = static_cast<int>(in.triangles.size() / 3);
    if (nverts < 3 || ntris < 1) return Fail(error, "no walkable ground");
    if (s.cellSize <= 0.0f || s.agentHeight <= 0.0f) return Fail(error, "cell size and agent height must be positive");

    // Recast decides walkability from the triangle normal, so feed every ground triangle
    // facing up whatever winding the caller used.
    std::vector<float> verts;
    verts.reserve(in.vertices.size() * 3);
    for (const Vector3& v : in.vertices) verts.insert(verts.end(), {v.x, v.y, v.z});
    std::vector<int> tris(in.triangles.begin(), in.triangles.begin() + ntris * 3);
    for (int t = 0; t < ntris; ++t) {
        const Vector3& a = in.vertices[static_cast<size_t>(tris[t * 3])];
        const Vector3& b = in.vertices[static_cast<size_t>(tris[t * 3 + 1])];
        const Vector3& c = in.vertices[static_cast<size_t>(tris[t * 3 + 2])];
        if (Vector3::Cross(b - a, c - a).y < 0.0f) std::swap(tris[t * 3 + 1], tris[t * 3 + 2]);
    }

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellSize * 0.5f;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes that are whole multiples of a cell must not gain one from rounding noise.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch - 1e-3f));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch + 1e-3f));
    cfg.walkableRadius = static_cast<int>(std::ceil(std::max(0.0f, s.agentRadius) / cfg.cs - 1e-3f));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    // Recast puts a floor on top of the voxel it falls in. With the lowest ground in the middle
    // of a voxel that top is half a cell above it; the mesh is lowered by that much below.
    const float floorLift = cfg.ch * 0.5f;
    cfg.bmin[1] -= (std::ceil(1.0f / cfg.ch) + 0.5f) * cfg.ch;
    cfg.bmax[1] += s.agentHeight + 1.0f;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return Fail(error, "ground has no area");

    rcContext ctx(false);
    RecastParts p;
    p.solid = rcAllocHeightfield();
    if (!p.solid || !rcCreateHeightfield(&ctx, *p.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail(error, "out of memory for the heightfield");
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *p.solid, cfg.walkableClimb))
        return Fail(error, "rasterisation failed");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.solid);
    // No ledge filter: it would also take a cell off every edge of the ground boxes, and a
    // drop between boxes already breaks the connection (and so erodes) on its own.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.solid);

    p.chf = rcAllocCompactHeightfield();
    if (!p.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.solid, *p.chf))
        return Fail(error, "compact heightfield failed");
    // Cut before eroding so agents keep their radius clear of obstacles too. A floor cell is
    // blocked when an agent standing on it would overlap the volume.
    for (const NavMeshCutout& c : in.cutouts) {
        if (c.footprint.size() < 3) continue;
        std::vector<float> poly;
        for (Vector2 q : c.footprint) poly.insert(poly.end(), {q.x, 0.0f, q.y});
        rcMarkConvexPolyArea(&ctx, poly.data(), static_cast<int>(c.footprint.size()), c.minY - s.agentHeight, c.maxY,
                             RC_NULL_AREA, *p.chf);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf)) return Fail(error, "erosion failed");
    if (!rcBuildDistanceField(&ctx, *p.chf) ||
        !rcBuildRegions(&ctx, *p.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return Fail(error, "region building failed");

    p.contours = rcAllocContourSet();
    if (!p.contours || !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.contours))
        return Fail(error, "contour building failed");
    p.poly = rcAllocPolyMesh();
    if (!p.poly || !rcBuildPolyMesh(&ctx, *p.contours, cfg.maxVertsPerPoly, *p.poly))
        return Fail(error, "polygon mesh failed");
    p.detail = rcAllocPolyMeshDetail();
    if (!p.detail ||
        !rcBuildPolyMeshDetail(&ctx, *p.poly, *p.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *p.detail))
        return Fail(error, "detail mesh failed");
    if (p.poly->npolys == 0) return Fail(error, "nothing walkable left after cutting and eroding");
    if (p.poly->nverts >= 0xffff) return Fail(error, "ground too large for one tile; raise cellSize");

    p.poly->bmin[1] -= floorLift;
    p.poly->bmax[1] -= floorLift;
    for (int i = 0; i < p.detail->nverts; ++i) p.detail->verts[i * 3 + 1] -= floorLift;

    // Queries only pass polygons with a flag set.
    for (int i = 0; i < p.poly->npolys; ++i)
        p.poly->flags[i] = p.poly->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = p.poly->verts;
    params.vertCount = p.poly->nverts;
    params.polys = p.poly->polys;
    params.polyAreas = p.poly->areas;
    params.polyFlags = p.poly->flags;
    params.polyCount = p.poly->npolys;
    params.nvp = p.poly->nvp;
    params.detailMeshes = p.detail->meshes;
    params.detailVerts = p.detail->verts;
    params.detailVertsCount = p.detail->nverts;
    params.detailTris = p.detail->tris;
    params.detailTriCount = p.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, p.poly->bmin);
    rcVcopy(params.bmax, p.poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return Fail(error, "packing the navmesh failed");
    return data;
}

// A mesh over baked tile data; it takes the data over, also when it fails.
NavMeshPtr Load(unsigned char* data, int size, std::string* error) {
    NavMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return Fail(error, "out of memory for the navmesh");
    }
    if (dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return Fail(error, "navmesh init failed");
    }
    return mesh;
}

// The tile data of recent bakes by their input's bytes. Levels share their ground, and
// every level change bakes it again; Recast gives the same data for the same bytes.
struct KeptBake {
    std::string key;
    std::vector<unsigned char> data;
};
constexpr size_t kKeptBakes = 8;

std::vector<KeptBake>& KeptBakes() {
    static std::vector<KeptBake> kept;
    return kept;
}

template <typename T>
void Append(std::string& key, const T* values, size_t count) {
    const uint64_t n = count;
    key.append(reinterpret_cast<const char*>(&n), sizeof n);
    key.append(reinterpret_cast<const char*>(values), count * sizeof(T));
}

std::string KeyOf(const NavMeshBuildInput& in) {
    static_assert(sizeof(NavMeshBuildSettings) == 5 * sizeof(float) && sizeof(Vector3) == 3 * sizeof(float) &&
                  sizeof(Vector2) == 2 * sizeof(float));
    std::string key;
    Append(key, &in.settings, 1);
    Append(key, in.vertices.data(), in.vertices.size());
    Append(key, in.triangles.data(), in.triangles.size());
    for (const NavMeshCutout& c : in.cutouts) {
        Append(key, c.footprint.data(), c.footprint.size());
        Append(key, &c.minY, 1);
        Append(key, &c.maxY, 1);
    }
    return key;
}

// Bakes also outlive the process in a folder, one file per slot picked by the input's hash:
// each names the program that baked it and holds the whole input, so a file only ever stands
// for a bake of exactly these bytes by exactly this build.
struct DiskStore {
    std::string dir, program;
};
constexpr uint64_t kDiskSlots = 8;
constexpr std::string_view kDiskHead = "forecourt navmesh 1\n";

DiskStore& Disk() {
    static DiskStore disk;
    return disk;
}

std::string DiskPath(const std::string& key) {
    uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
    return Disk().dir + "/navmesh-" + std::to_string(hash % kDiskSlots);
}

void AppendSized(std::string& out, std::string_view bytes) {
    const uint64_t n = bytes.size();
    out.append(reinterpret_cast<const char*>(&n), sizeof n);
    out.append(bytes);
}

// The sized piece at `at`, which moves past it; false when the file ends first.
bool TakeSized(std::string_view file, size_t& at, std::string_view& piece) {
    uint64_t n = 0;
    if (file.size() - at < sizeof n) return false;
    std::memcpy(&n, file.data() + at, sizeof n);
    at += sizeof n;
    if (file.size() - at < n) return false;
    piece = file.substr(at, n);
    at += n;
    return true;
}

bool ReadFromDisk(const std::string& key, std::vector<unsigned char>& data) {
    if (Disk().dir.empty()) return false;
    std::string file, problem;
    if (!ReadRegularFile(DiskPath(key), file, problem)) return false;
    const std::string_view view = file;
    if (view.substr(0, kDiskHead.size()) != kDiskHead) return false;
    size_t at = kDiskHead.size();
    std::string_view program, input, bake;
    if (!TakeSized(view, at, program) || program != Disk().program) return false;
    if (!TakeSized(view, at, input) || input != key) return false;
    if (!TakeSized(view, at, bake) || at != view.size() || bake.empty()) return false;
    data.assign(bake.begin(), bake.end());
    return true;
}

// Written aside and renamed: a reader sees a whole file or none. Failing only costs a bake.
void WriteToDisk(const std::string& key, const unsigned char* data, int size) {
    if (Disk().dir.empty()) return;
    std::string file(kDiskHead);
    AppendSized(file, Disk().program);
    AppendSized(file, key);
    AppendSized(file, std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(size)));
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(Disk().dir, ec);
    const std::string path = DiskPath(key), temp = path + "." + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
        if (!out.flush()) {
            fs::remove(temp, ec);
            return;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
}

NavMeshPtr LoadCopy(const std::vector<unsigned char>& kept, std::string* error) {
    auto* data = static_cast<unsigned char*>(dtAlloc(kept.size(), DT_ALLOC_PERM));
    if (!data) return Fail(error, "out of memory for the navmesh");
    std::memcpy(data, kept.data(), kept.size());
    return Load(data, static_cast<int>(kept.size()), error);
}

}  // namespace

NavMeshPtr NavMeshBuilder::Build(const NavMeshBuildInput& in, std::string* error) {
    int size = 0;
    unsigned char* data = Bake(in, size, error);
    return data ? Load(data, size, error) : nullptr;
}

NavMeshPtr NavMeshBuilder::BuildKept(const NavMeshBuildInput& in, std::string* error) {
    std::string key = KeyOf(in);
    std::vector<KeptBake>& kept = KeptBakes();
    for (const KeptBake& k : kept)
        if (k.key == key) return LoadCopy(k.data, error);
    std::vector<unsigned char> stored;
    if (ReadFromDisk(key, stored)) {
        if (kept.size() == kKeptBakes) kept.erase(kept.begin());
        kept.push_back({std::move(key), std::move(stored)});
        return LoadCopy(kept.back().data, error);
    }
    int size = 0;
    unsigned char* data = Bake(in, size, error);
    if (!data) return nullptr;
    WriteToDisk(key, data, size);
    if (kept.size() == kKeptBakes) kept.erase(kept.begin());
    kept.push_back({std::move(key), std::vector<unsigned char>(data, data + size)});
    return Load(data, size, error);
}

void NavMeshBuilder::KeepBakesIn(const std::string& dir, const std::string& program) {
    Disk() = program.empty() ? DiskStore{} : DiskStore{dir, program};
}

void NavMeshBuilder::ForgetKeptBakes() { KeptBakes().clear(); }

}  // namespace engine
