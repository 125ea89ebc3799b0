#include "app/render/PrimitiveMeshes.h"

#include <cmath>

namespace app {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSegments = 24;  // around the y axis

struct Builder {
    MeshData m;
    uint32_t Vertex(float x, float y, float z, float nx, float ny, float nz) {
        m.vertices.insert(m.vertices.end(), {x, y, z, nx, ny, nz});
        return static_cast<uint32_t>(m.vertexCount() - 1);
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) { m.indices.insert(m.indices.end(), {a, b, c, a, c, d}); }
};

// A point of a profile turned around y: its radius and height, and its normal in the
// radius-height plane.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Sweeps the profile (listed from bottom to top) around the y axis.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile) {
    const uint32_t base = static_cast<uint32_t>(b.m.vertexCount());
    const uint32_t rows = static_cast<uint32_t>(profile.size());
    for (int s = 0; s <= kSegments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
        const float c = std::cos(a), si = std::sin(a);
        for (const ProfilePoint& p : profile) b.Vertex(p.r * c, p.y, p.r * si, p.nr * c, p.ny, p.nr * si);
    }
    for (uint32_t s = 0; s < kSegments; ++s)
        for (uint32_t i = 0; i + 1 < rows; ++i) {
            const uint32_t a0 = base + s * rows + i, a1 = a0 + 1, b0 = a0 + rows, b1 = b0 + 1;
            b.Quad(a0, a1, b1, b0);
        }
}

// A flat disc at height y facing up (ny = 1) or down (ny = -1).
void Cap(Builder& b, float y, float radius, float ny) {
    const uint32_t centre = b.Vertex(0, y, 0, 0, ny, 0);
    const uint32_t first = static_cast<uint32_t>(b.m.vertexCount());
    for (int s = 0; s <= kSegments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
        b.Vertex(radius * std::cos(a), y, radius * std::sin(a), 0, ny, 0);
    }
    for (uint32_t s = 0; s < kSegments; ++s) {
        if (ny > 0) b.m.indices.insert(b.m.indices.end(), {centre, first + s + 1, first + s});
        else b.m.indices.insert(b.m.indices.end(), {centre, first + s, first + s + 1});
    }
}

// Quarter arc from the equator up (top) or down (bottom) of an ellipse with the given radii.
void Arc(std::vector<ProfilePoint>& out, float yCentre, float radius, float height, bool top) {
    constexpr int kSteps = 8;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(top ? i : kSteps - i) / kSteps * (kPi * 0.5f);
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

}  // namespace

MeshData BuildPrimitive(engine::EPrimitiveMesh mesh) {
    using engine::EPrimitiveMesh;
    Builder b;
    switch (mesh) {
        case EPrimitiveMesh::Box: Box(b); break;
        case EPrimitiveMesh::Plane: {
            const uint32_t a = b.Vertex(-0.5f, 0, -0.5f, 0, 1, 0), c = b.Vertex(0.5f, 0, -0.5f, 0, 1, 0);
            const uint32_t d = b.Vertex(0.5f, 0, 0.5f, 0, 1, 0), e = b.Vertex(-0.5f, 0, 0.5f, 0, 1, 0);
            b.Quad(a, e, d, c);
            break;
        }
        case EPrimitiveMesh::Sphere: {
            std::vector<ProfilePoint> p;
            Arc(p, 0, 0.5f, 0.5f, false);
            p.pop_back();
            Arc(p, 0, 0.5f, 0.5f, true);
            Revolve(b, p);
            break;
        }
        case EPrimitiveMesh::Capsule: {
            // Round ends a quarter high each around a straight middle, filling the unit cube.
            std::vector<ProfilePoint> p;
            Arc(p, -0.25f, 0.5f, 0.25f, false);
            Arc(p, 0.25f, 0.5f, 0.25f, true);
            Revolve(b, p);
            break;
        }
        case EPrimitiveMesh::Cylinder:
            Revolve(b, {{0.5f, -0.5f, 1, 0}, {0.5f, 0.5f, 1, 0}});
            Cap(b, 0.5f, 0.5f, 1);
            Cap(b, -0.5f, 0.5f, -1);
            break;
        case EPrimitiveMesh::Cone: {
            // Side normal leans up by the slope (radius 0.5 over height 1).
            const float nr = 1.0f / std::sqrt(1.25f), ny = 0.5f / std::sqrt(1.25f);
            Revolve(b, {{0.5f, -0.5f, nr, ny}, {0.0f, 0.5f, nr, ny}});
            Cap(b, -0.5f, 0.5f, -1);
            break;
        }
    }
    return b.m;
}

}  // namespace app
