#pragma once
#include <bit>
#include <cstdint>

#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace game {

// The turn of a per-step spin, made again only when its angles change bit for bit: bills,
// wheels and propellers turn by the same amount every step, and the sine and cosine behind
// it cost more than the rest of their step. Same values as Transform::Rotate uses.
class TurnCache {
public:
    const engine::Quaternion& AngleAxis(float degrees, const engine::Vector3& axis) {
        if (Stale(Key{1, Bits(degrees), Bits(axis.x), Bits(axis.y), Bits(axis.z)})) q_ = engine::Quaternion::AngleAxis(degrees, axis);
        return q_;
    }
    const engine::Quaternion& Euler(const engine::Vector3& degrees) {
        if (Stale(Key{2, 0, Bits(degrees.x), Bits(degrees.y), Bits(degrees.z)})) q_ = engine::Quaternion::Euler(degrees);
        return q_;
    }

    // What Transform::SetForward(forward) sets: labels turned to the camera ask it each frame.
    const engine::Quaternion& LookRotation(const engine::Vector3& forward) {
        if (Stale(Key{3, 0, Bits(forward.x), Bits(forward.y), Bits(forward.z)})) q_ = engine::Quaternion::LookRotation(forward);
        return q_;
    }

    // t.Rotate(degrees, Space::Self).
    void TurnSelf(engine::Transform& t, const engine::Vector3& degrees) { t.SetLocalRotation(t.localRotation() * Euler(degrees)); }

private:
    struct Key {
        uint32_t kind = 0;  // 0 before the first turn
        uint32_t a = 0, x = 0, y = 0, z = 0;
        bool operator==(const Key&) const = default;
    };
    static uint32_t Bits(float v) { return std::bit_cast<uint32_t>(v); }
    bool Stale(const Key& k) {
        if (k == key_) return false;
        key_ = k;
        return true;
    }
    Key key_;
    engine::Quaternion q_;
};

}  // namespace game
