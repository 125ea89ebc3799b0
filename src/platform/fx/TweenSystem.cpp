/*
 * Steps the tweens once per PreUpdate and removes the dead ones at the end of that pass. Ending a
 * tween only marks it dead, so indices stay valid while callbacks add or kill tweens. Callers keep
 * ids rather than pointers because the vector may reallocate.
 */
#include "platform/fx/TweenSystem.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/service/WorldService.h"

namespace engine {

TweenSystem& TweenSystem::current() { return WorldService<TweenSystem>::Get(); }
TweenSystem* TweenSystem::Find() { return WorldService<TweenSystem>::Find(); }

uint64_t TweenSystem::Add(Entry e) {
    e.id = nextId_++;
    entries_.push_back(std::move(e));
    return entries_.back().id;
}

TweenSystem::Entry* TweenSystem::Get(uint64_t id) {
    for (Entry& e : entries_)
        if (e.id == id && !e.dead) return e.target ? &e : nullptr;
    return nullptr;
}

void TweenSystem::Finish(size_t index, bool complete) {
    Entry& e = entries_[index];
    if (e.dead) return;
    // Marked before the callback runs, so a Kill from inside it finds the entry dead and cannot
    // finish it twice.
    e.dead = true;
    if (!complete || !e.target) return;
    if (!e.started && e.get) e.from = e.get();
    e.set(e.to);
    // Moved to a local so the running function survives a reallocation of the entries.
    std::function<void()> done = std::move(e.onComplete);
    if (done) done();  // may add entries: e is not touched after this
}

void TweenSystem::Kill(uint64_t id, bool complete) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].id == id) return Finish(i, complete);
}

int TweenSystem::KillTarget(const Object& target, bool complete) {
    int n = 0;
    // The size is read again each round, so tweens a completion callback adds to the same target
    // are killed and counted too.
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].dead || entries_[i].target.get() != &target) continue;
        Finish(i, complete);
        ++n;
    }
    return n;
}

int TweenSystem::activeCount() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const Entry& e) { return !e.dead && e.target; }));
}

void TweenSystem::PreUpdate() {
    // Tweens added by callbacks during this pass wait for the next frame.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        if (e.dead) continue;
        if (!e.target) {
            e.dead = true;
            continue;
        }
        float dt = e.unscaled ? Time::unscaledDeltaTime : Time::deltaTime;
        if (!e.started) {
            // With delay 0.05 and dt 0.02, two frames leave 0.01; the third starts the tween and
            // passes on the other 0.01.
            if (e.delay > dt) {
                e.delay -= dt;
                continue;
            }
            dt -= e.delay;
            e.delay = 0.0f;
            e.started = true;
            e.from = e.get();
        }
        e.elapsed += dt;
        // A zero duration ends here, so the division below never sees it.
        if (e.elapsed >= e.duration) {
            Finish(i, true);
            continue;
        }
        e.set(e.from + (e.to - e.from) * Ease::Evaluate(e.ease, e.elapsed / e.duration));
    }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

}  // namespace engine
