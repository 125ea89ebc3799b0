#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/render/Renderer.h"

namespace app {

// A triangle list: position then normal per vertex, counter-clockwise seen from outside.
struct MeshData {
    std::vector<float> vertices;  // x y z nx ny nz
    std::vector<uint32_t> indices;
    size_t vertexCount() const { return vertices.size() / 6; }
};

// Everything that tells one unit mesh from another.
struct ShapeSpec {
    engine::EPrimitiveMesh mesh = engine::EPrimitiveMesh::Box;
    int segments = 0;  // 0: the default
    float bevel = 0.15f;
    // RoundedBox: the object's size along x, y and z over its shortest side, so its
    // corners come out round rather than squashed once scaled.
    float aspect[3] = {1, 1, 1};
    std::vector<engine::Vector2> profile, outline;
    bool flat = false;

    static ShapeSpec Of(const engine::Renderer& r, const float worldScale[3]);
    // Equal specs give equal hashes; used to share one mesh among renderers.
    uint64_t Hash() const;
};

MeshData BuildShape(const ShapeSpec& spec);
// The unit shapes of engine::EPrimitiveMesh with default details.
MeshData BuildPrimitive(engine::EPrimitiveMesh mesh);

}  // namespace app
