#pragma once
#include "platform/core/BlockLists.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/reflect/Enum.h"
#include "platform/render/Material.h"
#include "platform/math/Vector2.h"
#include "platform/reflect/TypeRegistry.h"

#include <vector>

namespace engine {

// Unit shapes, centred on the object and scaled by its transform: Box, Sphere, Cylinder,
// Capsule, Cone, RoundedBox, Lathe and Extrusion fill the cube from -0.5 to 0.5 (Cylinder,
// Capsule, Cone and Lathe stand on y, the Cone's tip up); Plane is the flat 1 x 1 square of
// y = 0 facing up. Lathe turns `profile` around y; Extrusion raises `outline` (x, z) from
// y = -0.5 to 0.5.
FORECOURT_ENUM(EPrimitiveMesh, Box = 0, Cylinder = 1, Sphere = 2, Capsule = 3, Plane = 4, Cone = 5, RoundedBox = 6,
               Lathe = 7, Extrusion = 8)

// Points of a lathe profile or an extruded outline, each coordinate within -0.5..0.5.
struct ShapePoints {
    static constexpr size_t kMaxPoints = 64;
    PartVector<Vector2> points;
    bool operator==(const ShapePoints& o) const = default;
};

template <>
struct Serializer<ShapePoints> {
    static bool Read(ShapePoints& v, const Json& j, ReadContext& ctx);
    static Json Write(const ShapePoints& v, WriteContext& ctx) { return Serializer<PartVector<Vector2>>::Write(v.points, ctx); }
    static void Copy(ShapePoints& d, const ShapePoints& s, CloneContext&) { d = s; }
    static std::string Name() { return "list of [a, b] within -0.5..0.5"; }
};

class Camera;

// Something the front end draws. Visibility is worked out after LateUpdate from every
// enabled camera's view volume, the same with or without a window.
class Renderer : public Behaviour {
public:
    EPrimitiveMesh mesh = EPrimitiveMesh::Box;
    Material material;
    int sortingOrder = 0;  // higher draws later (on top among transparent things)
    bool castShadows = true;
    bool receiveShadows = true;
    // Shape details: sides around round shapes (0: the default 24), the corner radius of a
    // RoundedBox as a fraction of its shortest side, the Lathe's (radius, height) points from
    // bottom to top, the Extrusion's (x, z) outline, and faceted instead of smooth normals.
    int segments = 0;
    float bevel = 0.15f;
    ShapePoints profile;
    ShapePoints outline;
    bool flatShading = false;

    // World-space box around what is drawn.
    virtual Bounds bounds() const;
    // Seen by some camera at the last visibility pass, and still enabled and active now.
    bool isVisible() const { return visible_ && isActiveAndEnabled(); }
    bool IsVisibleFrom(const Camera& camera) const;
    // Keeps isVisible current even when nothing draws (see RenderSystem::judgeEveryRenderer).
    // Call it before the renderer's first visibility pass, e.g. from Awake.
    void WatchVisibility();

    Color color() const { return material.color; }
    void SetColor(Color c) { material.color = c; }

    void OnEnable() override;
    void OnDisable() override;
    ~Renderer() override;

protected:
    // False while there is nothing to draw (an empty particle system): never visible then.
    virtual bool HasGeometry() const { return true; }

private:
    friend class RenderSystem;
    bool visible_ = false;
    bool watched_ = false;
    int slot_ = -1;
    int watchSlot_ = -1;
};

}  // namespace engine
