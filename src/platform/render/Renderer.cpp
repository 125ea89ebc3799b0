/*
 * Registers the fields of Material and Renderer, checks shape points read from level data, works
 * out world bounds and view tests, and keeps each renderer in RenderSystem's lists. OnEnable
 * enters the renderer there, and OnDisable or the destructor takes it out again. A watched
 * renderer also has an entry in a second list, whether WatchVisibility was called before or after
 * it was enabled.
 */
#include "platform/render/Renderer.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Matrix4x4.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

namespace engine {

FORECOURT_TYPE(Material, Material) {
    t.Field("name", &Material::name);
    t.Field("color", &Material::color);
}

FORECOURT_TYPE(Renderer, Behaviour) {
    t.Field("mesh", &Renderer::mesh);
    t.Field("material", &Renderer::material);
    t.Field("sortingOrder", &Renderer::sortingOrder);
    t.Field("castShadows", &Renderer::castShadows);
    t.Field("receiveShadows", &Renderer::receiveShadows);
    t.Field("segments", &Renderer::segments).Doc("sides around round shapes, 3 to 64; 0 means 24");
    t.Field("bevel", &Renderer::bevel).Doc("RoundedBox corner radius over its shortest side, 0 to 0.5");
    t.Field("profile", &Renderer::profile).Doc("Lathe: (radius, height) points from bottom to top");
    t.Field("outline", &Renderer::outline).Doc("Extrusion: (x, z) corners of its outline, either winding");
    t.Field("flatShading", &Renderer::flatShading);
}

// Reads into a local and moves it to `v` at the end, so a refused list leaves the old points as
// they were. An empty list passes.
bool Serializer<ShapePoints>::Read(ShapePoints& v, const Json& j, ReadContext& ctx) {
    ShapePoints out;
    if (!Serializer<PartVector<Vector2>>::Read(out.points, j, ctx)) return false;
    if (out.points.size() > ShapePoints::kMaxPoints)
        return ctx.Fail("at most " + std::to_string(ShapePoints::kMaxPoints) + " points, got " + std::to_string(out.points.size()));
    for (size_t i = 0; i < out.points.size(); ++i) {
        // The test below is a negated <=, so a NaN coordinate, which fails every comparison, is
        // refused as well.
        const Vector2 p = out.points[i];
        // Kept inside the unit cube so bounds and culling stay right.
        if (!(std::fabs(p.x) <= 0.5f && std::fabs(p.y) <= 0.5f))
            return ctx.Fail("point " + std::to_string(i) + " leaves -0.5..0.5");
    }
    v = std::move(out);
    return true;
}

namespace {
Vector3 UnitExtents(EPrimitiveMesh mesh) {
    return mesh == EPrimitiveMesh::Plane ? Vector3{0.5f, 0.0f, 0.5f} : Vector3{0.5f, 0.5f, 0.5f};
}
}  // namespace

// A box scaled by 2 on x and turned 45 degrees about y has about 1.414 and 0.707 as its x-row
// entries, giving an x extent of 0.5 * 1.414 + 0.5 * 0.707, about 1.06.
Bounds Renderer::bounds() const {
    // The world box around the transformed unit box: each world axis gathers the local
    // extents through the absolute matrix entries.
    const Matrix4x4& m = transform().localToWorldMatrix();
    const Vector3 e = UnitExtents(mesh);
    Bounds b;
    b.center = m.MultiplyPoint3x4(Vector3::zero);
    for (int row = 0; row < 3; ++row)
        b.extents[row] = std::fabs(m(row, 0)) * e.x + std::fabs(m(row, 1)) * e.y + std::fabs(m(row, 2)) * e.z;
    return b;
}

// Answers for this moment and ignores visible_. The frustum is tested against the box, so a shape
// whose box just reaches into view counts as visible.
bool Renderer::IsVisibleFrom(const Camera& camera) const {
    if (!isActiveAndEnabled() || !camera.isActiveAndEnabled() || !HasGeometry()) return false;
    if (!camera.Sees(gameObject().layer)) return false;
    return camera.frustum().Intersects(bounds());
}

void Renderer::WatchVisibility() {
    if (watched_) return;
    watched_ = true;
    if (isActiveAndEnabled()) RenderSystem::Get().AddWatched(this);
}

void Renderer::OnEnable() {
    RenderSystem& rs = RenderSystem::Get();
    rs.Add(this);
    if (watched_) rs.AddWatched(this);
}

void Renderer::OnDisable() {
    // Cleared so that enabling it again does not bring back the answer of an old pass.
    visible_ = false;
    if (RenderSystem* rs = RenderSystem::Find()) {
        rs->Remove(this);
        // Only a watched renderer was ever added there.
        if (watched_) rs->RemoveWatched(this);
    }
}

Renderer::~Renderer() {
    // A World torn down frees objects without their hooks.
    if (slot_ >= 0 || watchSlot_ >= 0)
        if (RenderSystem* rs = RenderSystem::Find()) {
            rs->Remove(this);
            rs->RemoveWatched(this);
        }
}

}  // namespace engine
