#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Renderer.h"

namespace app {

// A triangle list: position then normal per vertex, counter-clockwise seen from outside.
struct MeshData {
    std::vector<float> vertices;  // x y z nx ny nz
    std::vector<uint32_t> indices;
    size_t vertexCount() const { return vertices.size() / 6; }
};

// The unit shapes of engine::EPrimitiveMesh, sized as Renderer describes them.
MeshData BuildPrimitive(engine::EPrimitiveMesh mesh);

}  // namespace app
