/*
 * Creates tweens as entries in the current TweenSystem and hands back handles that hold only an
 * id. Each handle call looks the entry up again, so a handle can outlive its tween. Creation goes
 * through current(), while queries, setters and kills use Find() and do nothing when it returns
 * null.
 */
#include "platform/fx/Tween.h"

#include "platform/core/Transform.h"
#include "platform/fx/TweenSystem.h"

namespace engine {

namespace {
// The pointer is for immediate use only: adding a tween can reallocate the entries.
TweenSystem::Entry* Live(uint64_t id) {
    TweenSystem* s = TweenSystem::Find();
    return s ? s->Get(id) : nullptr;
}
}  // namespace

bool TweenHandle::IsActive() const { return Live(id_) != nullptr; }

TweenHandle& TweenHandle::SetEase(EEase ease) {
    if (auto* e = Live(id_)) e->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Once started, the start value has been read and the delay is spent; before that, a new delay
    // replaces whatever is left.
    if (auto* e = Live(id_); e && !e->started) e->delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    if (auto* e = Live(id_)) e->unscaled = unscaled;
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* e = Live(id_)) e->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (TweenSystem* s = TweenSystem::Find()) s->Kill(id_, complete);
}

TweenHandle Tween::To(Object& target, std::function<float()> getter, std::function<void(float)> setter, float to,
                      float duration, std::function<void()> onComplete, EEase ease) {
    TweenSystem::Entry e;
    e.target = &target;
    e.get = std::move(getter);
    e.set = std::move(setter);
    e.onComplete = std::move(onComplete);
    e.to = to;
    e.duration = duration;
    e.ease = ease;
    return TweenHandle(TweenSystem::current().Add(std::move(e)));
}

TweenHandle Tween::MoveLocalY(Transform& target, float to, float duration, std::function<void()> onComplete,
                              EEase ease) {
    // The setters run only while the target is alive (the system checks the Ref first).
    Transform* t = &target;
    return To(
        target, [t] { return t->localPosition().y; },
        [t](float y) {
            // The whole position is read afresh each step, so x and z changes made elsewhere
            // during the tween survive.
            Vector3 p = t->localPosition();
            p.y = y;
            t->SetLocalPosition(p);
        },
        to, duration, std::move(onComplete), ease);
}

int Tween::Kill(const Object& target, bool complete) {
    TweenSystem* s = TweenSystem::Find();
    return s ? s->KillTarget(target, complete) : 0;
}

int Tween::ActiveCount() {
    TweenSystem* s = TweenSystem::Find();
    return s ? s->activeCount() : 0;
}

}  // namespace engine
