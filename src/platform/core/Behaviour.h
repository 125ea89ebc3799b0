#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"

namespace engine {

class Collider;

// A component with an enabled flag and the lifecycle hooks:
//   Awake      once, the first time the object is active in the hierarchy
//   OnEnable   each time it becomes enabled and active (right after Awake the first time)
//   Start      once, before its first Update (or FixedUpdate), while enabled and active
//   Update / LateUpdate / FixedUpdate   per frame / after the frame / per physics step
//   OnDisable  each time it stops being enabled and active, and before OnDestroy
//   OnDestroy  once, at the end of the frame in which it was destroyed (if it had awoken)
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const { return live_; }
    Behaviour* AsBehaviour() final { return this; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    // Delayed calls on game time. A named call runs the method registered under that name
    // for this component's type; the other form runs fn and is known by `name`.
    void Invoke(const std::string& method, float delay);
    void Invoke(std::string_view name, std::function<void()> fn, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void InvokeRepeating(std::string_view name, std::function<void()> fn, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& name);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& name) const;

    // Timed sequences; they stop when this behaviour is destroyed or its object deactivated.
    CoroutineHandle StartCoroutine(Coroutine routine);
    CoroutineHandle StartCoroutine(const std::string& name, Coroutine routine);
    void StopCoroutine(const std::string& name);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    enum HookBits : uint8_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };
    uint8_t hookMask() const { return hookMask_; }
    bool hasStarted() const { return started_; }
    bool hasAwoken() const { return awoken_; }

protected:
    // Leaves the per-frame lists until the next time it is enabled, for a behaviour whose hooks
    // have nothing to do until then. Enabling puts it at the end of the lists, as always.
    void SleepUntilEnabled();

private:
    friend class GameObject;
    friend class World;
    void HandleActivated();
    void HandleDeactivated();
    void GoLive();
    void GoDead();

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool startQueued_ = false;
    uint8_t hookMask_ = kUpdate | kLateUpdate | kFixedUpdate;
    int listSlot_[3] = {-1, -1, -1};
};

// Which per-frame hooks a type overrides, so the frame loop only walks behaviours that
// have work in that phase.
template <class T>
constexpr uint8_t HookMaskOf() {
    uint8_t m = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= Behaviour::kUpdate;
        if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) m |= Behaviour::kLateUpdate;
        if (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>) m |= Behaviour::kFixedUpdate;
    }
    return m;
}

}  // namespace engine
