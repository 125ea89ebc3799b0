#pragma once
#include <array>
#include <cstdint>
#include <cstring>

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace game {

// The local rotation that t.SetRotation(step * t.rotation()) would give, from a table shared by
// everything that spins the same way: bills on the ground start from a few rotations and pass
// through the same few hundred, so three quaternion products a step become one lookup. Entries
// are worked out with exactly the products the plain call makes, so answers match it bit for
// bit. A table is dropped when it fills or when the parent's rotation or the step changes.
class SpinSteps {
public:
    // `hint` is kept by the caller between steps (start it at -1): where the answer for its
    // next rotation is expected, so a spin that nobody disturbed needs no search.
    static engine::Quaternion Next(const engine::Transform& t, const engine::Quaternion& step, int& hint) {
        const engine::Transform* parent = t.parent();
        const Table& table = tables_[parent ? 1 : 0];
        if (hint >= 0) {
            const Slot& s = table.slots[static_cast<size_t>(hint)];
            if (s.generation == table.generation && s.follow >= 0 && Same(s.from, t.localRotation()) && Same(step, table.step) &&
                (!parent || Same(parent->rotation(), table.parentRotation))) {
                hint = s.follow;
                return s.to;
            }
        }
        return Look(t, step, hint);
    }

    static constexpr int kSlots = 512;
    static constexpr int kMostUsed = kSlots * 3 / 4;

private:
    struct Slot {
        engine::Quaternion from;
        engine::Quaternion to;
        int follow = -1;  // the slot whose `from` is this `to`, once looked up
        uint32_t generation = 0;
    };
    struct Table {
        std::array<Slot, kSlots> slots{};
        uint32_t generation = 1;
        int used = 0;
        engine::Quaternion parentRotation;
        engine::Quaternion parentInverse;
        engine::Quaternion step;
    };
    // Spins of root transforms, and of transforms with a parent.
    static Table tables_[2];
    static bool Same(const engine::Quaternion& a, const engine::Quaternion& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
    static engine::Quaternion Look(const engine::Transform& t, const engine::Quaternion& step, int& hint);
    static int Find(Table& table, bool parented, const engine::Quaternion& from);
    static void Drop(Table& table);
};

}  // namespace game
