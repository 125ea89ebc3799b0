#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/render/Frustum.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A view into the world. Looks along its transform's forward (+z); screen points are pixels
// with the origin at the bottom-left and z the distance along forward.
class Camera : public Behaviour {
public:
    bool isMain = false;  // level data marks the game's camera
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in units
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    float depth = 0.0f;  // cameras draw in increasing depth
    int cullingMask = -1;  // bit per layer

    // The first enabled camera marked isMain, else the first enabled camera; null when none.
    static Camera* main();
    // Every enabled camera, in the order they were enabled.
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // Starts on the near plane (perspective) and runs away from the camera.
    Ray ScreenPointToRay(Vector3 screen) const;
    // 0..1 across the screen instead of pixels; z as for screen points.
    Vector3 WorldToViewportPoint(Vector3 world) const;

    // GL view matrix: looks down -z, so the engine's forward is flipped.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // Kept until the placement or a setting it is made from changes: a still camera is asked
    // every frame.
    const Frustum& frustum() const;
    bool Sees(int layer) const { return (static_cast<unsigned>(cullingMask) >> (layer & 31)) & 1u; }

    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the view size at one unit of depth (perspective) or in units (orthographic).
    float HalfHeightAt(float depth) const;

    static constexpr size_t kFrustumInputs = 14;
    mutable float frustumInputs_[kFrustumInputs] = {};
    mutable Frustum frustum_;
    mutable bool frustumKept_ = false;
};

}  // namespace engine
