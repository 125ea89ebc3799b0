#include "core/SpinSteps.h"

#include <cstring>

namespace game {

using engine::Quaternion;

namespace {
uint32_t Hash(const Quaternion& q) {
    uint32_t w[4];
    std::memcpy(w, &q, sizeof w);
    uint32_t h = w[0] * 0x9E3779B1u;
    h = (h ^ w[1]) * 0x85EBCA77u;
    h = (h ^ w[2]) * 0xC2B2AE3Du;
    h = (h ^ w[3]) * 0x27D4EB2Fu;
    return h ^ (h >> 15);
}
}  // namespace

SpinSteps::Table SpinSteps::tables_[2];

void SpinSteps::Drop(Table& t) {
    ++t.generation;
    t.used = 0;
}

// The slot for `from`, made (with its answer worked out) when missing.
int SpinSteps::Find(Table& t, bool parented, const Quaternion& from) {
    int i = static_cast<int>(Hash(from) & (kSlots - 1));
    for (;; i = (i + 1) & (kSlots - 1)) {
        Slot& s = t.slots[static_cast<size_t>(i)];
        if (s.generation != t.generation) break;
        if (Same(s.from, from)) return i;
    }
    Slot& s = t.slots[static_cast<size_t>(i)];
    s.generation = t.generation;
    s.from = from;
    // What rotation() and SetRotation compute, in their order.
    s.to = parented ? t.parentInverse * (t.step * (t.parentRotation * from)) : t.step * from;
    s.follow = -1;
    ++t.used;
    return i;
}

Quaternion SpinSteps::Look(const engine::Transform& transform, const Quaternion& step, int& hint) {
    const engine::Transform* parent = transform.parent();
    const bool parented = parent != nullptr;
    Table& t = tables_[parented ? 1 : 0];
    const Quaternion parentRotation = parented ? parent->rotation() : Quaternion::identity;
    if (!Same(step, t.step) || (parented && !Same(parentRotation, t.parentRotation))) {
        Drop(t);
        t.step = step;
        t.parentRotation = parentRotation;
        // The inverse SetRotation keeps for the parent.
        t.parentInverse = Quaternion::Inverse(parentRotation);
    }
    // Room for this step's slot and the one it leads to, so neither is lost to a drop.
    if (t.used + 2 > kMostUsed) Drop(t);
    const Quaternion from = transform.localRotation();
    int at = hint;
    if (at < 0 || t.slots[static_cast<size_t>(at)].generation != t.generation || !Same(t.slots[static_cast<size_t>(at)].from, from))
        at = Find(t, parented, from);
    Slot& s = t.slots[static_cast<size_t>(at)];
    if (s.follow < 0) s.follow = Find(t, parented, s.to);
    hint = s.follow;
    return s.to;
}

}  // namespace game
