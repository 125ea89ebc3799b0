/*
 * Answers overlap and ray queries and slides characters along obstacles, testing against the
 * shapes PhysicsSystem stored at its last sync. Each query first calls SyncIfStale, then collects
 * candidate entry indices, filters them by layer and runs the exact shape test. The candidates sit
 * in one list shared by all these functions, so a loop over it must not start another query.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/ReserveAhead.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

// The range check comes first because shifting by a negative count or by 32 and more is undefined;
// a layer outside 0 to 31 matches no mask, not even AllLayers.
bool InMask(int layer, int mask) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

// Candidate lists of one query at a time (the game runs on one thread), kept for their memory.
std::vector<int>& Scratch() {
    static std::vector<int> found;
    return found;
}

void Overlapping(const WorldShape& query, int layerMask, std::vector<Collider*>& out) {
    out.clear();
    PhysicsSystem& sys = PhysicsSystem::Get();
    sys.SyncIfStale();
    if (sys.entryCount() == 0) return;
    std::vector<int>& found = Scratch();
    sys.Candidates(query.Aabb(), found);
    ReserveAhead(std::max<size_t>(found.size(), 32), out);  // a caller's kept list stops growing soon
    // Candidates returns sorted indices and entries are appended as colliders register, which is
    // what puts the results in registration order.
    for (int i : found) {
        const PhysicsSystem::Entry& e = sys.entry(i);
        if (InMask(e.collider->gameObject().layer, layerMask) && shape::Overlaps(e.shape, query)) out.push_back(e.collider);
    }
}

}  // namespace

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask) {
    std::vector<Collider*> out;
    OverlapBox(out, center, halfExtents, orientation, layerMask);
    return out;
}

void Physics::OverlapBox(std::vector<Collider*>& out, Vector3 center, Vector3 halfExtents, Quaternion orientation, int layerMask) {
    const Vector3 half{std::fabs(halfExtents.x), std::fabs(halfExtents.y), std::fabs(halfExtents.z)};
    Overlapping(WorldShape::Box(center, half, orientation), layerMask, out);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, int layerMask) {
    std::vector<Collider*> out;
    Overlapping(WorldShape::Sphere(center, std::fabs(radius)), layerMask, out);
    return out;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
    const Vector3 dir = direction.normalized();
    // Written as a negated comparison so that a NaN distance is refused too.
    if (dir == Vector3::zero || !(maxDistance > 0.0f)) return false;
    bool any = false;
    float best = maxDistance;
    // The ground ignores layerMask. From y = 2 with dir.y = -0.5, t is 4; a hit lowers best, which
    // also shortens the box searched below.
    if (groundPlane && dir.y < 0.0f && origin.y >= 0.0f) {
        const float t = -origin.y / dir.y;
        if (t <= best) {
            best = t;
            hit = {nullptr, origin + dir * t, Vector3::up, t};
            any = true;
        }
    }
    PhysicsSystem& sys = PhysicsSystem::Get();
    sys.SyncIfStale();
    std::vector<int>& found = Scratch();
    found.clear();
    // An endless ray has no usable box (0 * infinity is NaN), so without a ground hit to bound it,
    // each usable entry is tried in index order.
    if (std::isfinite(best)) {
        Bounds span;
        span.SetMinMax(Vector3::Min(origin, origin + dir * best), Vector3::Max(origin, origin + dir * best));
        sys.Candidates(span, found);
    } else {
        for (size_t i = 0; i < sys.entryCount(); ++i)
            if (sys.Usable(sys.entry(static_cast<int>(i)))) found.push_back(static_cast<int>(i));
    }
    for (int i : found) {
        const PhysicsSystem::Entry& e = sys.entry(i);
        if (!InMask(e.collider->gameObject().layer, layerMask)) continue;
        float t;
        Vector3 n;
        // Strictly nearer only, so ties go to the earlier registered collider.
        if (shape::Raycast(e.shape, origin, dir, best, t, n) && (!any || t < best)) {
            best = t;
            hit = {e.collider, origin + dir * t, n, t};
            any = true;
        }
    }
    return any;
}

Vector3 Physics::MoveCharacter(Collider& self, Vector3 delta, int layerMask) {
    PhysicsSystem& sys = PhysicsSystem::Get();
    sys.SyncIfStale();
    Rigidbody* body = self.attachedRigidbody();
    Transform& mover = body ? body->transform() : self.transform();
    const Vector3 start = mover.position();
    // Made once from the live transform and then shifted by offset; the transform itself is
    // written only after the loop.
    const WorldShape base = self.worldShape();

    // Short sub-steps so a fast character cannot pass through a thin wall.
    const float reach = base.kind == WorldShape::Kind::Round ? base.radius : std::min(base.half.x, base.half.z);
    const float stepLength = std::max(0.05f, 0.5f * reach);
    const float length = Vector3(delta.x, 0.0f, delta.z).magnitude();
    // A radius of 0.5 gives steps of 0.25, so a move of 1 takes 4. Beyond 32 steps each one grows
    // longer instead. The minimum of 1 lets even a zero delta resolve an existing overlap.
    const int steps = std::clamp(static_cast<int>(std::ceil(length / stepLength)), 1, 32);

    constexpr float kSkin = 1e-4f;
    Vector3 offset;
    std::vector<int>& found = Scratch();
    for (int s = 0; s < steps; ++s) {
        offset += delta / static_cast<float>(steps);
        // A push out of one wall can lead into another, so candidates are fetched again around the
        // new place, up to four times; overlap left after that stays for the next sub-step.
        for (int iter = 0; iter < 4; ++iter) {
            bool pushed = false;
            WorldShape moved = base.Translated(offset);
            sys.Candidates(moved.Aabb(), found, BroadphaseGrid::Filter::kFixedSolids);
            for (int i : found) {
                const PhysicsSystem::Entry& e = sys.entry(i);
                if (e.trigger || e.collider == &self || !InMask(e.collider->gameObject().layer, layerMask)) continue;
                if (e.bodyKind == PhysicsSystem::BodyKind::Dynamic || (body && e.body == body)) continue;
                Vector3 push;
                float depth;
                if (!shape::Penetration(moved, e.shape, push, depth) || depth <= kSkin) continue;
                // With depth 0.1 and a sideways part of 0.08, the shift is 0.01 / 0.08 = 0.125
                // plus the skin. The 0.3 threshold also keeps the division away from zero.
                const Vector3 side{push.x, 0.0f, push.z};
                const float sideLength = side.magnitude();
                if (sideLength < 0.3f * depth) continue;  // a floor or a ceiling
                // Moving sideways by x separates the shapes by x * sideLength / depth.
                offset += side / sideLength * (depth * depth / sideLength + kSkin);
                moved = base.Translated(offset);
                pushed = true;
            }
            if (!pushed) break;
        }
    }
    // Stored entries keep the old place until the next sync, so a later query in the same frame
    // may still find the character there.
    mover.SetPosition(start + offset);
    return offset;
}

void Physics::SyncTransforms() { PhysicsSystem::Get().Sync(); }

}  // namespace engine
