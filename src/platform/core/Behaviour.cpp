/*
 * Keeps a behaviour's enabled flag and its object's active state in step with the World's lists.
 * Activation, deactivation and SetEnabled all lead to GoLive or GoDead, where live_ pairs each
 * OnEnable with one OnDisable. Timers and coroutines are held by the World under this behaviour's
 * pointer.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // Before Awake or on an inactive object only the flag changes; HandleActivated reads it later.
    if (IsDestroyed() || !awoken_ || !gameObject().activeInHierarchy()) return;
    if (value) GoLive();
    else GoDead();
}

void Behaviour::HandleActivated() {
    if (!awoken_) {
        // Set before the call, so SetEnabled inside Awake takes effect at once.
        awoken_ = true;
        Awake();
        // Awake may have destroyed or deactivated its own object, which must then not go live.
        if (IsDestroyed() || !gameObject().activeInHierarchy()) return;
    }
    if (enabled_) GoLive();
}

void Behaviour::HandleDeactivated() {
    GoDead();
    // Stands outside GoDead, so disabling alone leaves coroutines running, and a disabled
    // behaviour's are still stopped here.
    World::current().StopCoroutines(this, nullptr);
}

void Behaviour::GoLive() {
    if (live_) return;
    // Set before OnEnable, so a hook that disables the behaviour again finds it live and gets its
    // OnDisable.
    live_ = true;
    ++World::liveChanges;
    World& w = World::current();
    w.Register(this);
    if (!started_) w.QueueStart(this);
    OnEnable();
}

void Behaviour::SleepUntilEnabled() {
    // live_ stays true, so a later GoDead still runs OnDisable. It also calls Unregister again,
    // which must accept a behaviour already off the lists.
    if (live_) World::current().Unregister(this);
}

void Behaviour::GoDead() {
    if (!live_) return;
    live_ = false;
    ++World::liveChanges;
    World::current().Unregister(this);
    OnDisable();
}

namespace {
std::function<void()> NamedMethod(Behaviour* self, const std::string& method) {
    const MethodInfo* m = TypeRegistry::FindMethod(*self, method);
    if (!m || m->arg != MethodArg::None) {
        Debug::LogError("Invoke: '" + method + "' is not a method of " + TypeRegistry::NameOf(*self));
        return {};
    }
    // Holds a bare pointer to the behaviour, so the call must not outlive it.
    return [self, m] { m->Call(*self, {}); };
}
}  // namespace

void Behaviour::Invoke(const std::string& method, float delay) {
    // A rate of -1 marks a timer that runs once.
    if (auto fn = NamedMethod(this, method)) World::current().AddTimer(this, method, std::move(fn), delay, -1.0f);
}

void Behaviour::Invoke(std::string_view name, std::function<void()> fn, float delay) {
    World::current().AddTimer(this, name, std::move(fn), delay, -1.0f);
}

void Behaviour::InvokeRepeating(const std::string& method, float delay, float rate) {
    // Goes through the other overload so that the rate check applies here too.
    if (auto fn = NamedMethod(this, method)) InvokeRepeating(method, std::move(fn), delay, rate);
}

void Behaviour::InvokeRepeating(std::string_view name, std::function<void()> fn, float delay, float rate) {
    if (rate <= 0.0f) {
        Debug::LogError("InvokeRepeating: '" + std::string(name) + "' needs a positive repeat rate; it runs once");
        rate = -1.0f;
    }
    World::current().AddTimer(this, name, std::move(fn), delay, rate);
}

// A null name matches every timer of this behaviour.
void Behaviour::CancelInvoke() { World::current().CancelTimers(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& name) { World::current().CancelTimers(this, &name); }
bool Behaviour::IsInvoking() const { return World::current().HasTimer(this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const { return World::current().HasTimer(this, &name); }

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) { return StartCoroutine(std::string{}, std::move(routine)); }

CoroutineHandle Behaviour::StartCoroutine(const std::string& name, Coroutine routine) {
    // Asks about the object, not the enabled flag: a disabled behaviour on an active object may
    // start one.
    if (IsDestroyed() || !gameObject().activeInHierarchy()) {
        Debug::LogError("StartCoroutine: '" + gameObject().name() + "' is inactive; the sequence does not run");
        return {};
    }
    return World::current().StartCoroutine(this, name, std::move(routine));
}

void Behaviour::StopCoroutine(const std::string& name) { World::current().StopCoroutines(this, &name); }
void Behaviour::StopCoroutine(CoroutineHandle handle) {
    if (handle) World::current().StopCoroutines(this, nullptr, handle.id);
}
void Behaviour::StopAllCoroutines() { World::current().StopCoroutines(this, nullptr); }

}  // namespace engine
