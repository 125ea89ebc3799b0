#pragma once
#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

// Purely visual motion of a model part: a swing about its local x (arms and legs, a
// hanging sign) and a pulse of its size (a build spot's outline, a coin). With
// `whileMoving` it swings only as fast as its root object walks, up to `fullSpeed`. With
// `popOnEnable` it bounces its size each time it appears (picked up, built, spawned).
class Wobble : public Behaviour {
public:
    float swingDegrees = 0.0f;
    float pulse = 0.0f;       // fraction of the size added and taken away
    float frequency = 1.5f;   // cycles per second
    float phase = 0.0f;       // of a cycle, so left and right limbs take turns
    bool whileMoving = false;
    float fullSpeed = 4.0f;   // units per second
    bool popOnEnable = false;
    static constexpr float kPopSeconds = 0.35f;

    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    bool captured_ = false;
    Quaternion restRotation_;
    Vector3 restScale_;
    Vector3 lastRootPosition_;
    float cycle_ = 0.0f;
    float strength_ = 0.0f;
    float popLeft_ = 0.0f;

    void Capture();
};

}  // namespace engine
