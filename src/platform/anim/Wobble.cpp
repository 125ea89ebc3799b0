#include "platform/anim/Wobble.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

FORECOURT_TYPE(Wobble, Behaviour) {
    t.Field("swingDegrees", &Wobble::swingDegrees).Unit("degrees");
    t.Field("pulse", &Wobble::pulse);
    t.Field("frequency", &Wobble::frequency).Unit("Hz");
    t.Field("phase", &Wobble::phase);
    t.Field("whileMoving", &Wobble::whileMoving);
    t.Field("fullSpeed", &Wobble::fullSpeed).Unit("units/s");
    t.Field("popOnEnable", &Wobble::popOnEnable);
}

void Wobble::Capture() {
    if (captured_) return;
    restRotation_ = transform().localRotation();
    restScale_ = transform().localScale();
    lastRootPosition_ = transform().root()->position();
    captured_ = true;
}

void Wobble::OnEnable() {
    Capture();
    if (popOnEnable) popLeft_ = kPopSeconds;
}

void Wobble::Start() { Capture(); }

void Wobble::Update() {
    // Most wobbles only pop when they appear, and a pop starts only in OnEnable: between pops
    // they have nothing to do.
    if (popLeft_ <= 0.0f && swingDegrees == 0.0f && pulse == 0.0f) {
        SleepUntilEnabled();
        return;
    }
    Capture();
    const float dt = Time::deltaTime;
    if (popLeft_ > 0.0f) {
        // Squashed small, overshooting, settling: a bounce that ends exactly at rest.
        popLeft_ = std::max(0.0f, popLeft_ - dt);
        const float u = 1.0f - popLeft_ / kPopSeconds;
        const float k = 1.0f - std::cos(u * 7.5f) * (1.0f - u) * 0.35f;
        transform().SetLocalScale(restScale_ * k);
    }
    if (swingDegrees == 0.0f && pulse == 0.0f) return;
    float target = 1.0f;
    if (whileMoving) {
        const Vector3 now = transform().root()->position();
        const Vector3 moved = now - lastRootPosition_;
        lastRootPosition_ = now;
        const float speed = dt > 1e-6f ? std::sqrt(moved.x * moved.x + moved.z * moved.z) / dt : 0.0f;
        target = std::clamp(speed / std::max(fullSpeed, 0.01f), 0.0f, 1.0f);
    }
    // Ease in and out of the motion so starting and stopping do not snap.
    strength_ += (target - strength_) * std::min(1.0f, dt * 10.0f);
    cycle_ = std::fmod(cycle_ + dt * frequency * (whileMoving ? std::max(strength_, 0.3f) : 1.0f), 1.0f);
    const float wave = std::sin((cycle_ + phase) * 6.2831853f);
    if (swingDegrees != 0.0f)
        transform().SetLocalRotation(restRotation_ * Quaternion::Euler(swingDegrees * wave * strength_, 0, 0));
    if (pulse != 0.0f && popLeft_ <= 0.0f) transform().SetLocalScale(restScale_ * (1.0f + pulse * wave * strength_));
}

}  // namespace engine
