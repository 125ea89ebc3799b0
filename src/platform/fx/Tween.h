#pragma once
#include <cstdint>
#include <functional>

#include "platform/fx/Ease.h"

namespace engine {

class Object;
class Transform;

// A running tween; every call is a no-op once it has finished or been killed.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    bool IsActive() const;
    TweenHandle& SetEase(EEase ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetUnscaled(bool unscaled);  // run on real time, unaffected by timeScale
    TweenHandle& OnComplete(std::function<void()> fn);
    // Stops it; with complete the target jumps to the end value and the callback runs.
    void Kill(bool complete = false);

private:
    uint64_t id_ = 0;
};

// Value tweens on scene objects, driven by the current World's TweenSystem before Update.
// The start value is read when the tween starts (after any delay); a tween whose target is
// destroyed is dropped without calling back.
class Tween {
public:
    static TweenHandle MoveLocalY(Transform& target, float to, float duration, std::function<void()> onComplete = {},
                                  EEase ease = EEase::OutQuad);
    // Any float property of any object, e.g. a UI rect's anchored y.
    static TweenHandle To(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                          float duration, std::function<void()> onComplete = {}, EEase ease = EEase::OutQuad);
    // Kills every tween on target; returns how many there were.
    static int Kill(const Object& target, bool complete = false);
    static int ActiveCount();
};

}  // namespace engine
