#include "app/render/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app {

using engine::EPrimitiveMesh;
using engine::Vector2;

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kDefaultSegments = 24;  // around the y axis
// Neighbouring faces closer than this share their normal where they meet (a smooth bend);
// sharper corners stay crisp.
const float kSmoothCos = std::cos(40.0f * kPi / 180.0f);

struct Builder {
    MeshData m;
    uint32_t Vertex(float x, float y, float z, float nx, float ny, float nz) {
        m.vertices.insert(m.vertices.end(), {x, y, z, nx, ny, nz});
        return static_cast<uint32_t>(m.vertexCount() - 1);
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { m.indices.insert(m.indices.end(), {a, b, c, a, c, d}); }
    const float* At(uint32_t i) const { return &m.vertices[static_cast<size_t>(i) * 6]; }
    // A triangle wound counter-clockwise seen from the side its vertex normals face.
    void FacingTriangle(uint32_t a, uint32_t b, uint32_t c) {
        const float *pa = At(a), *pb = At(b), *pc = At(c);
        const float u[3] = {pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]}, v[3] = {pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
        const float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        float facing = 0;
        for (int k = 0; k < 3; ++k) facing += n[k] * (pa[3 + k] + pb[3 + k] + pc[3 + k]);
        if (facing < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void FacingQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        FacingTriangle(a, b, c);
        FacingTriangle(a, c, d);
    }
};

int Sides(int segments) { return segments <= 0 ? kDefaultSegments : std::clamp(segments, 3, 64); }

// A point of a profile turned around y: its radius and height, and its normal in the
// radius-height plane.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Sweeps the profile (listed from bottom to top) around the y axis.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile, int sides) {
    const uint32_t base = static_cast<uint32_t>(b.m.vertexCount());
    const uint32_t rows = static_cast<uint32_t>(profile.size());
    for (int s = 0; s <= sides; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
        const float c = std::cos(a), si = std::sin(a);
        for (const ProfilePoint& p : profile) b.Vertex(p.r * c, p.y, p.r * si, p.nr * c, p.ny, p.nr * si);
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(sides); ++s)
        for (uint32_t i = 0; i + 1 < rows; ++i) {
            const uint32_t a0 = base + s * rows + i, a1 = a0 + 1, b0 = a0 + rows, b1 = b0 + 1;
            b.Quad(a0, a1, b1, b0);
        }
}

// A flat disc at height y facing up (ny = 1) or down (ny = -1).
void Cap(Builder& b, float y, float radius, float ny, int sides) {
    const uint32_t centre = b.Vertex(0, y, 0, 0, ny, 0);
    const uint32_t first = static_cast<uint32_t>(b.m.vertexCount());
    for (int s = 0; s <= sides; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
        b.Vertex(radius * std::cos(a), y, radius * std::sin(a), 0, ny, 0);
    }
    for (uint32_t s = 0; s < static_cast<uint32_t>(sides); ++s) {
        if (ny > 0) b.m.indices.insert(b.m.indices.end(), {centre, first + s + 1, first + s});
        else b.m.indices.insert(b.m.indices.end(), {centre, first + s, first + s + 1});
    }
}

// Quarter arc from the equator up (top) or down (bottom) of an ellipse with the given radii.
void Arc(std::vector<ProfilePoint>& out, float yCentre, float radius, float height, bool top, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(top ? i : steps - i) / static_cast<float>(steps) * (kPi * 0.5f);
        const float sign = top ? 1.0f : -1.0f;
        const float r = radius * std::cos(t), y = yCentre + sign * height * std::sin(t);
        // Normal of the ellipse: gradient of (r/a)² + (y/b)².
        float nr = std::cos(t) / radius, ny = sign * std::sin(t) / height;
        const float len = std::sqrt(nr * nr + ny * ny);
        out.push_back({r, y, nr / len, ny / len});
    }
}

void Box(Builder& b) {
    // Each face: normal, then two in-face axes whose cross is the normal.
    const float faces[6][9] = {{1, 0, 0, 0, 0, 1, 0, 1, 0},  {-1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 1, 0, 1, 0, 0, 0, 0, 1},
                               {0, -1, 0, 0, 0, 1, 1, 0, 0}, {0, 0, 1, 0, 1, 0, 1, 0, 0},  {0, 0, -1, 1, 0, 0, 0, 1, 0}};
    for (const auto& f : faces) {
        uint32_t idx[4];
        const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int k = 0; k < 4; ++k) {
            const float u = corners[k][0] * 0.5f, v = corners[k][1] * 0.5f;
            idx[k] = b.Vertex(f[0] * 0.5f + f[3] * u + f[6] * v, f[1] * 0.5f + f[4] * u + f[7] * v,
                              f[2] * 0.5f + f[5] * u + f[8] * v, f[0], f[1], f[2]);
        }
        b.Quad(idx[0], idx[1], idx[2], idx[3]);
    }
}

// A box whose edges and corners are rounded: every face is a grid whose rim bends onto an
// ellipsoid around the flat part, so neighbouring faces meet on the same curve. Radii are
// per axis so the rounding is circular once the object's scale stretches it.
void RoundedBox(Builder& b, const ShapeSpec& spec) {
    const int steps = spec.segments > 0 ? std::clamp(spec.segments / 4, 1, 8) : 2;
    float r[3];
    for (int a = 0; a < 3; ++a) r[a] = std::clamp(spec.bevel / std::max(spec.aspect[a], 1.0f), 1e-4f, 0.5f);
    std::vector<float> coords[3];
    for (int a = 0; a < 3; ++a) {
        for (int j = steps; j >= 0; --j) coords[a].push_back(-0.5f + r[a] - r[a] * std::tan(kPi * 0.25f * static_cast<float>(j) / static_cast<float>(steps)));
        for (int j = 0; j <= steps; ++j) coords[a].push_back(0.5f - r[a] + r[a] * std::tan(kPi * 0.25f * static_cast<float>(j) / static_cast<float>(steps)));
    }
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            const uint32_t base = static_cast<uint32_t>(b.m.vertexCount());
            const size_t nu = coords[u].size(), nv = coords[v].size();
            for (size_t i = 0; i < nu; ++i)
                for (size_t j = 0; j < nv; ++j) {
                    float p[3];
                    p[axis] = sign * 0.5f;
                    p[u] = coords[u][i];
                    p[v] = coords[v][j];
                    float inner[3], d[3], len = 0;
                    for (int k = 0; k < 3; ++k) {
                        inner[k] = std::clamp(p[k], -0.5f + r[k], 0.5f - r[k]);
                        d[k] = (p[k] - inner[k]) / r[k];
                        len += d[k] * d[k];
                    }
                    len = std::sqrt(len);
                    float pos[3], n[3], nlen = 0;
                    for (int k = 0; k < 3; ++k) {
                        d[k] /= len;
                        pos[k] = inner[k] + d[k] * r[k];
                        n[k] = d[k] / r[k];
                        nlen += n[k] * n[k];
                    }
                    nlen = std::sqrt(nlen);
                    b.Vertex(pos[0], pos[1], pos[2], n[0] / nlen, n[1] / nlen, n[2] / nlen);
                }
            for (uint32_t i = 0; i + 1 < nu; ++i)
                for (uint32_t j = 0; j + 1 < nv; ++j) {
                    const uint32_t a0 = base + i * static_cast<uint32_t>(nv) + j;
                    b.FacingQuad(a0, a0 + 1, a0 + 1 + static_cast<uint32_t>(nv), a0 + static_cast<uint32_t>(nv));
                }
        }
}

// Outward normal of a 2D edge, for an outline wound counter-clockwise (x right, y up).
Vector2 EdgeNormal(Vector2 from, Vector2 to) {
    const Vector2 d = to - from;
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    return len > 1e-6f ? Vector2(d.y / len, -d.x / len) : Vector2(0, 0);
}

// The normal at a corner where two edges meet: shared when the bend is gentle.
Vector2 CornerNormal(Vector2 own, Vector2 other) {
    if (own.x * other.x + own.y * other.y < kSmoothCos) return own;
    const Vector2 s = own + other;
    const float len = std::sqrt(s.x * s.x + s.y * s.y);
    return len > 1e-6f ? Vector2(s.x / len, s.y / len) : own;
}

void Lathe(Builder& b, const std::vector<Vector2>& points, int sides) {
    // Profile points are (radius, height); a radius below zero is read as zero.
    std::vector<Vector2> p;
    for (Vector2 q : points)
        if (p.empty() || std::fabs(q.x - p.back().x) + std::fabs(q.y - p.back().y) > 1e-5f) p.emplace_back(std::max(q.x, 0.0f), q.y);
    if (p.size() < 2) return;
    std::vector<Vector2> n;  // (radius, height) plane: walking up the outside, out is to the right
    for (size_t i = 0; i + 1 < p.size(); ++i) n.push_back(EdgeNormal(p[i], p[i + 1]));
    for (size_t i = 0; i < n.size(); ++i) {
        const Vector2 lo = i > 0 ? CornerNormal(n[i], n[i - 1]) : n[i];
        const Vector2 hi = i + 1 < n.size() ? CornerNormal(n[i], n[i + 1]) : n[i];
        Revolve(b, {{p[i].x, p[i].y, lo.x, lo.y}, {p[i + 1].x, p[i + 1].y, hi.x, hi.y}}, sides);
    }
    if (p.front().x > 1e-4f) Cap(b, p.front().y, p.front().x, p.front().y <= p.back().y ? -1.0f : 1.0f, sides);
    if (p.back().x > 1e-4f) Cap(b, p.back().y, p.back().x, p.front().y <= p.back().y ? 1.0f : -1.0f, sides);
}

float Cross(Vector2 o, Vector2 a, Vector2 c) { return (a.x - o.x) * (c.y - o.y) - (a.y - o.y) * (c.x - o.x); }

// Ear clipping of a simple counter-clockwise polygon; indices into `poly`.
std::vector<uint32_t> Triangulate(const std::vector<Vector2>& poly) {
    std::vector<uint32_t> left(poly.size()), out;
    for (uint32_t i = 0; i < left.size(); ++i) left[i] = i;
    size_t guard = poly.size() * poly.size() + 8;
    while (left.size() > 3 && guard--) {
        bool clipped = false;
        for (size_t i = 0; i < left.size() && !clipped; ++i) {
            const uint32_t a = left[(i + left.size() - 1) % left.size()], o = left[i], c = left[(i + 1) % left.size()];
            if (Cross(poly[a], poly[o], poly[c]) <= 1e-9f) continue;  // reflex or flat
            bool empty = true;
            for (uint32_t k : left) {
                if (k == a || k == o || k == c) continue;
                if (Cross(poly[a], poly[o], poly[k]) >= 0 && Cross(poly[o], poly[c], poly[k]) >= 0 && Cross(poly[c], poly[a], poly[k]) >= 0) {
                    empty = false;
                    break;
                }
            }
            if (!empty) continue;
            out.insert(out.end(), {a, o, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) break;  // not a simple polygon: keep what was clipped
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

void Extrusion(Builder& b, const std::vector<Vector2>& points) {
    // Outline points are (x, z); seen from above with x right and z down the outline runs
    // clockwise when it is counter-clockwise in (x, z).
    std::vector<Vector2> p;
    for (Vector2 q : points)
        if (p.empty() || std::fabs(q.x - p.back().x) + std::fabs(q.y - p.back().y) > 1e-5f) p.push_back(q);
    if (p.size() > 1 && std::fabs(p.front().x - p.back().x) + std::fabs(p.front().y - p.back().y) <= 1e-5f) p.pop_back();
    if (p.size() < 3) return;
    float area = 0;
    for (size_t i = 0; i < p.size(); ++i) area += Cross({0, 0}, p[i], p[(i + 1) % p.size()]);
    if (std::fabs(area) < 1e-6f) return;
    if (area < 0) std::reverse(p.begin(), p.end());
    const size_t count = p.size();
    std::vector<Vector2> n(count);
    for (size_t i = 0; i < count; ++i) n[i] = EdgeNormal(p[i], p[(i + 1) % count]);
    for (size_t i = 0; i < count; ++i) {
        const Vector2 a = p[i], c = p[(i + 1) % count];
        const Vector2 na = CornerNormal(n[i], n[(i + count - 1) % count]), nc = CornerNormal(n[i], n[(i + 1) % count]);
        const uint32_t a0 = b.Vertex(a.x, -0.5f, a.y, na.x, 0, na.y), a1 = b.Vertex(a.x, 0.5f, a.y, na.x, 0, na.y);
        const uint32_t c0 = b.Vertex(c.x, -0.5f, c.y, nc.x, 0, nc.y), c1 = b.Vertex(c.x, 0.5f, c.y, nc.x, 0, nc.y);
        b.FacingQuad(a0, c0, c1, a1);
    }
    const std::vector<uint32_t> tris = Triangulate(p);
    for (float y : {-0.5f, 0.5f}) {
        const uint32_t base = static_cast<uint32_t>(b.m.vertexCount());
        for (Vector2 q : p) b.Vertex(q.x, y, q.y, 0, y > 0 ? 1.0f : -1.0f, 0);
        for (size_t t = 0; t + 2 < tris.size(); t += 3) b.FacingTriangle(base + tris[t], base + tris[t + 1], base + tris[t + 2]);
    }
}

// Every triangle gets its own corners with its face normal: the faceted low-poly look.
MeshData Flatten(const MeshData& in) {
    MeshData out;
    out.vertices.reserve(in.indices.size() * 6);
    for (size_t t = 0; t + 2 < in.indices.size(); t += 3) {
        const float* v[3];
        for (int k = 0; k < 3; ++k) v[k] = &in.vertices[static_cast<size_t>(in.indices[t + static_cast<size_t>(k)]) * 6];
        const float u[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
        const float w[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
        float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (len < 1e-12f) continue;  // a sliver where a round shape closes up
        float facing = 0;
        for (int k = 0; k < 3; ++k) facing += n[k] * (v[0][3 + k] + v[1][3 + k] + v[2][3 + k]);
        const float s = (facing < 0 ? -1.0f : 1.0f) / len;
        for (int k = 0; k < 3; ++k) {
            const float* p = v[facing < 0 ? (3 - k) % 3 : k];
            out.vertices.insert(out.vertices.end(), {p[0], p[1], p[2], n[0] * s, n[1] * s, n[2] * s});
            out.indices.push_back(static_cast<uint32_t>(out.indices.size()));
        }
    }
    return out;
}

void Mix(uint64_t& h, const void* data, size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
}

}  // namespace

ShapeSpec ShapeSpec::Of(const engine::Renderer& r, const float worldScale[3]) {
    ShapeSpec s;
    s.mesh = r.mesh;
    s.segments = r.segments;
    s.flat = r.flatShading;
    if (r.mesh == EPrimitiveMesh::RoundedBox) {
        s.bevel = std::clamp(r.bevel, 0.0f, 0.5f);
        const float shortest = std::min({std::fabs(worldScale[0]), std::fabs(worldScale[1]), std::fabs(worldScale[2])});
        // Quarter steps of log2 keep the number of distinct meshes small while bounces and
        // grow-in animations scale objects every frame.
        for (int a = 0; a < 3; ++a)
            s.aspect[a] = shortest > 1e-4f ? std::exp2(std::round(std::log2(std::fabs(worldScale[a]) / shortest) * 4.0f) / 4.0f) : 1.0f;
    }
    if (r.mesh == EPrimitiveMesh::Lathe) s.profile.assign(r.profile.points.begin(), r.profile.points.end());
    if (r.mesh == EPrimitiveMesh::Extrusion) s.outline.assign(r.outline.points.begin(), r.outline.points.end());
    return s;
}

uint64_t ShapeSpec::Hash() const {
    uint64_t h = 1469598103934665603ull;
    const int kind = static_cast<int>(mesh), flatBit = flat ? 1 : 0;
    Mix(h, &kind, sizeof kind);
    Mix(h, &segments, sizeof segments);
    Mix(h, &flatBit, sizeof flatBit);
    Mix(h, &bevel, sizeof bevel);
    Mix(h, aspect, sizeof aspect);
    for (const auto* list : {&profile, &outline}) {
        const size_t n = list->size();
        Mix(h, &n, sizeof n);
        for (Vector2 p : *list) Mix(h, &p, sizeof p);
    }
    return h;
}

MeshData BuildShape(const ShapeSpec& spec) {
    Builder b;
    const int sides = Sides(spec.segments);
    const int arcSteps = spec.segments > 0 ? std::max(2, sides / 4) : 8;
    switch (spec.mesh) {
        case EPrimitiveMesh::Box: Box(b); break;
        case EPrimitiveMesh::Plane: {
            const uint32_t a = b.Vertex(-0.5f, 0, -0.5f, 0, 1, 0), c = b.Vertex(0.5f, 0, -0.5f, 0, 1, 0);
            const uint32_t d = b.Vertex(0.5f, 0, 0.5f, 0, 1, 0), e = b.Vertex(-0.5f, 0, 0.5f, 0, 1, 0);
            b.Quad(a, e, d, c);
            break;
        }
        case EPrimitiveMesh::Sphere: {
            std::vector<ProfilePoint> p;
            const int steps = spec.segments > 0 ? std::max(2, sides / 4) : 8;
            Arc(p, 0, 0.5f, 0.5f, false, steps);
            p.pop_back();
            Arc(p, 0, 0.5f, 0.5f, true, steps);
            Revolve(b, p, sides);
            break;
        }
        case EPrimitiveMesh::Capsule: {
            // Round ends a quarter high each around a straight middle, filling the unit cube.
            std::vector<ProfilePoint> p;
            Arc(p, -0.25f, 0.5f, 0.25f, false, arcSteps);
            Arc(p, 0.25f, 0.5f, 0.25f, true, arcSteps);
            Revolve(b, p, sides);
            break;
        }
        case EPrimitiveMesh::Cylinder:
            Revolve(b, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}}, sides);
            Cap(b, 0.5f, 0.5f, 1, sides);
            Cap(b, -0.5f, 0.5f, -1, sides);
            break;
        case EPrimitiveMesh::Cone: {
            // Side normal leans up by the slope (radius 0.5 over height 1).
            const float nr = 1.0f / std::sqrt(1.25f), ny = 0.5f / std::sqrt(1.25f);
            Revolve(b, {{0.5f, -0.5f, nr, ny}, {0.0f, 0.5f, nr, ny}}, sides);
            Cap(b, -0.5f, 0.5f, -1, sides);
            break;
        }
        case EPrimitiveMesh::RoundedBox:
            if (spec.bevel <= 0.0f) Box(b);
            else RoundedBox(b, spec);
            break;
        case EPrimitiveMesh::Lathe: Lathe(b, spec.profile, sides); break;
        case EPrimitiveMesh::Extrusion: Extrusion(b, spec.outline); break;
    }
    // A lathe or outline that encloses nothing still draws something rather than vanish.
    if (b.m.indices.empty()) Box(b);
    return spec.flat ? Flatten(b.m) : b.m;
}

MeshData BuildPrimitive(EPrimitiveMesh mesh) {
    ShapeSpec spec;
    spec.mesh = mesh;
    return BuildShape(spec);
}

}  // namespace app
