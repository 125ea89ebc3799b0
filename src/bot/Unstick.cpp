#include "bot/Unstick.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vector3;

namespace {
float Flat(const Vector3& a, const Vector3& b) { return Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)); }
}  // namespace

Vector3 Unstick::Adjust(const Vector3& at, const Vector3& target, const Vector3& open) {
    if (++frame_ % 30 == 0) {
        trail_.push_back(at);
        if (trail_.size() > 12) trail_.erase(trail_.begin());
    }
    if (backFrames_ > 0) {
        --backFrames_;
        if (Flat(at, back_) > 0.5f) return back_;
        backFrames_ = 0;
    }
    if (detourFrames_ > 0) {
        --detourFrames_;
        if (Flat(at, open) > 1.0f) return open;
        detourFrames_ = 0;
    }
    const float d = Flat(at, target);
    if (rebase_) {
        // Progress after a detour counts from where the detour left the bot: measured against
        // the spot where it got stuck, the way back looks like no progress and it loops.
        rebase_ = false;
        best_ = d;
        stale_ = 0;
    }
    if (Flat(target, target_) > 0.5f) {
        target_ = target;
        best_ = d;
        stale_ = 0;
        return target;
    }
    if (d < best_ - 0.5f) {
        best_ = d;
        stale_ = 0;
    } else if (d > 1.0f && ++stale_ > PatienceFrames) {
        // Back to where the trail began (about six seconds ago), then by the open point.
        stale_ = 0;
        back_ = trail_.empty() ? open : trail_.front();
        trail_.clear();
        backFrames_ = BackFrames;
        detourFrames_ = DetourFrames;
        rebase_ = true;
        return back_;
    }
    return target;
}

Vector3 Unstick::Direction(const Vector3& at, const Vector3& toward, bool canMove) {
    Vector3 n = toward.normalized();
    if (sidestepFrames_ > 0) {
        --sidestepFrames_;
        n = (sidestep_ + n * 0.2f).normalized();
    } else if (Vector3::Distance(at, lastAt_) < 0.01f && canMove) {
        if (++stuckFrames_ > 20) {
            stuckFrames_ = 0;
            sidestepFrames_ = 40;
            sidestepLeft_ = !sidestepLeft_;
            sidestep_ = sidestepLeft_ ? Vector3(-n.z, 0, n.x) : Vector3(n.z, 0, -n.x);
            const float distance = toward.magnitude();
            if (fruitlessSidesteps_ == 0 || distance < nearestDistance_ - 1.0f) {
                nearestDistance_ = distance;
                fruitlessSidesteps_ = 1;
            } else if (++fruitlessSidesteps_ > 3) {
                const float turn = 2.4f * static_cast<float>(fruitlessSidesteps_);  // about 137 degrees a time
                sidestep_ = Vector3(n.x * std::cos(turn) - n.z * std::sin(turn), 0, n.x * std::sin(turn) + n.z * std::cos(turn));
                sidestepFrames_ = std::min(40 * fruitlessSidesteps_, 240);
            }
        }
    } else {
        stuckFrames_ = 0;
    }
    lastAt_ = at;
    return n;
}

}  // namespace game
