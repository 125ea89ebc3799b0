/*
 * Converts points between world, viewport and screen space, and builds the view matrix, the
 * projection matrix and the culling planes. Both directions of conversion take the half-size of
 * the view from HalfHeightAt, so a change there keeps them inverse to each other away from the
 * camera plane. Enabling a camera enters it in RenderSystem's list, which main and allCameras
 * read. frustum() combines the two matrices and keeps its result in mutable members, so even that
 * const call writes to the camera.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace engine {

FORECOURT_TYPE(Camera, Behaviour) {
    t.Field("isMain", &Camera::isMain);
    t.Field("fieldOfView", &Camera::fieldOfView).Unit("degrees");
    t.Field("nearClipPlane", &Camera::nearClipPlane).Unit("units");
    t.Field("farClipPlane", &Camera::farClipPlane).Unit("units");
    t.Field("orthographic", &Camera::orthographic);
    t.Field("orthographicSize", &Camera::orthographicSize).Unit("units");
    t.Field("backgroundColor", &Camera::backgroundColor);
    t.Field("depth", &Camera::depth);
    t.Field("cullingMask", &Camera::cullingMask);
}

namespace {
// Keeps points on the camera plane finite; they land far off screen instead of at infinity.
constexpr float kMinDepth = 1e-6f;
// The sign is kept, so a point just behind the plane is still mirrored; exactly zero counts as in
// front.
float SafeDepth(float z) { return std::fabs(z) < kMinDepth ? (z < 0.0f ? -kMinDepth : kMinDepth) : z; }
}  // namespace

Camera* Camera::main() {
    RenderSystem* rs = RenderSystem::Find();
    if (!rs) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : rs->cameras()) {
        if (c->isMain) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    RenderSystem* rs = RenderSystem::Find();
    return rs ? rs->cameras() : std::vector<Camera*>{};
}

void Camera::OnEnable() { RenderSystem::Get().Add(this); }
void Camera::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Remove(this);
}

// The floor of 1 keeps aspect and the pixel divisions below from dividing by zero when the screen
// has no size.
int Camera::pixelWidth() const { return std::max(Screen::width, 1); }
int Camera::pixelHeight() const { return std::max(Screen::height, 1); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

// With a 60 degree field of view, a depth of 10 gives tan(30 degrees) * 10, about 5.77 units. A
// negative depth gives a negative half-height, which is what mirrors points behind the camera.
float Camera::HalfHeightAt(float z) const {
    return orthographic ? orthographicSize : Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad) * z;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = transform();
    // The transform's scale is left out here, as it is in worldToCameraMatrix, so local.z is a
    // distance in world units.
    const Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    // Perspective divides by the depth even behind the camera, which mirrors such points
    // through the centre; callers tell them apart by the negative z.
    const float halfH = orthographic ? HalfHeightAt(1.0f) : HalfHeightAt(SafeDepth(local.z));
    const float halfW = halfH * aspect();
    // A point at local.x = halfW maps to 1, one at -halfW to 0. The depth returned is the true
    // one, not the value SafeDepth adjusted for the division.
    return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float halfH = HalfHeightAt(screen.z);
    const float halfW = halfH * aspect();
    // Pixels become -1..1 across the view before scaling: x = 600 on a screen 800 wide gives 0.5,
    // halfway from the centre to the right edge.
    const Vector3 local{(screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f) * halfW,
                        (screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f) * halfH, screen.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform().forward()};
    // In perspective the near plane must not be at 0, or the near point would be the camera
    // position and leave no direction to normalize.
    return {nearPoint, (nearPoint - transform().position()).normalized()};
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    const Matrix4x4 view = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one).inverse();
    // The flip comes after the view transform, so it acts on camera-space z: a point 5 units ahead
    // ends at -5.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) * view;
}

// The reference is to the camera's own member, which a later call may overwrite; copy it to keep
// it.
const Frustum& Camera::frustum() const {
    const Transform& t = transform();
    const Vector3 p = t.position();
    const Quaternion q = t.rotation();
    // Any further value the two matrices come to read must join this list, or stale planes would
    // be returned. The orthographic size counts as 0 in perspective, so changing it there does not
    // discard the planes.
    const float inputs[kFrustumInputs] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w, fieldOfView, nearClipPlane, farClipPlane,
                                          orthographic ? orthographicSize : 0.0f, orthographic ? 1.0f : 0.0f,
                                          static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())};
    // Bit for bit, so the kept planes are exactly the ones a fresh working-out gives.
    if (frustumKept_ && std::memcmp(inputs, frustumInputs_, sizeof inputs) == 0) return frustum_;
    std::memcpy(frustumInputs_, inputs, sizeof inputs);
    frustum_ = Frustum::FromClipMatrix(projectionMatrix() * worldToCameraMatrix());
    frustumKept_ = true;
    return frustum_;
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize;
        const float w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
