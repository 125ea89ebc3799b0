#include "bot/Unstick.h"

namespace game {

using engine::Vector3;

namespace {
float Flat(const Vector3& a, const Vector3& b) { return Vector3::Distance(Vector3(a.x, 0, a.z), Vector3(b.x, 0, b.z)); }
}  // namespace

Vector3 Unstick::Adjust(const Vector3& at, const Vector3& target, const Vector3& open) {
    if (++frame_ % 30 == 0) {
        trail_.push_back(at);
        if (trail_.size() > 12) trail_.pop_front();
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

}  // namespace game
