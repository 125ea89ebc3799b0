#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <typeinfo>

#include "platform/core/ChangeWatch.h"
#include "platform/core/ReserveAhead.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace engine {

namespace {

bool Same(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

constexpr float kContactSlop = 1e-5f;
constexpr float kSupportProbe = 0.02f;
constexpr int kContactIterations = 4;

}  // namespace

PhysicsSystem& PhysicsSystem::Get() {
    static PhysicsSystem instance;
    return instance;
}

// ---- membership -------------------------------------------------------------------------

void PhysicsSystem::Attach() {
    if (world_) return;
    world_ = &World::current();
    world_->AddSystem(this);
    watch::transformUnseen = &PhysicsSystem::TransformUnseen;
    touchAll_ = true;
}

void PhysicsSystem::Detach() {
    if (world_ && World::instance() == world_) world_->RemoveSystem(this);
    world_ = nullptr;
    entries_.clear();
    bodies_.clear();
    dynamic_.clear();
    holes_ = bodyHoles_ = 0;
    active_.clear();
    byHigh_.clear();
    byHighStale_ = true;
    current_.clear();
    pending_.clear();
    freed_.clear();
    changed_.clear();
    touched_.clear();
    supportChanges_.clear();
    touchAll_ = true;
    renumbered_ = true;
    gridStale_ = true;
    dirty_ = true;
    syncFrame_ = -1;
}

void PhysicsSystem::Release() {
    // The last physics component is gone: its World is being torn down or has no physics left.
    if (--components_ == 0) Detach();
}

void PhysicsSystem::Register(Collider* c) {
    Attach();
    c->systemIndex_ = static_cast<int>(entries_.size());
    c->serial_ = nextSerial_++;
    Entry e;
    e.collider = c;
    e.serial = c->serial_;
    entries_.push_back(e);
    Touch(entries_.size() - 1);
    dirty_ = true;
}

void PhysicsSystem::Unregister(Collider* c, bool fromDestructor) {
    if (c->systemIndex_ < 0) return;
    const auto i = static_cast<size_t>(c->systemIndex_);
    SetBody(i, nullptr);
    entries_[i].collider = nullptr;
    Touch(i);
    c->systemIndex_ = -1;
    ++holes_;
    dirty_ = true;
    if (fromDestructor) {
        // Nothing is reported; its pairs go before the list is next read.
        if (c->pairs_ > 0) freed_.push_back(c->serial_);
        if (!pending_.empty()) std::erase_if(pending_, [c](const Report& r) { return r.rawA == c || r.rawB == c; });
        return;
    }
    if (c->IsDestroyed()) {
        // Freed right after this: report to the survivors while its memory is still there.
        std::vector<Report> now;
        EndPairsOf(c, &now);
        Deliver(now);
    } else {
        EndPairsOf(c, &pending_);
    }
    c->pairs_ = 0;
}

void PhysicsSystem::Register(Rigidbody* rb) {
    Attach();
    rb->systemIndex_ = static_cast<int>(bodies_.size());
    rb->sleeping_ = false;
    rb->kinematicSeen_ = rb->isKinematic;
    bodies_.push_back(rb);
    // Colliders below may belong to it now.
    TouchColliders(rb->transform(), true);
}

void PhysicsSystem::Unregister(Rigidbody* rb) {
    if (rb->systemIndex_ < 0) return;
    bodies_[static_cast<size_t>(rb->systemIndex_)] = nullptr;
    rb->systemIndex_ = -1;
    ++bodyHoles_;
    // Its colliders find their body again at the next sync; until then none points here,
    // so a freed body is never read.
    while (!rb->colliderEntries_.empty()) {
        const auto i = static_cast<size_t>(rb->colliderEntries_.back());
        Entry& e = entries_[i];
        Changed(i);
        if (!e.trigger) SupportChanged(e.aabb);
        SetBody(i, nullptr);
        e.bodyKind = BodyKind::None;
        Touch(i);
    }
    dirty_ = true;
}

void PhysicsSystem::SetBody(size_t i, Rigidbody* body) {
    Entry& e = entries_[i];
    if (e.body == body) return;
    const int ci = static_cast<int>(i);
    if (e.body) {
        auto& list = e.body->colliderEntries_;
        list.erase(std::lower_bound(list.begin(), list.end(), ci));
        ++e.body->entriesVersion_;
    }
    e.body = body;
    if (body) {
        auto& list = body->colliderEntries_;
        list.insert(std::lower_bound(list.begin(), list.end(), ci), ci);
        ++body->entriesVersion_;
    }
}

namespace {
// The collider types are final: comparing type records is the cast's answer without its
// search (they are unique in the program: each type has an out-of-line virtual function).
Collider* AsCollider(Component* comp) {
    const std::type_info* t = &typeid(*comp);
    if (t == &typeid(BoxCollider) || t == &typeid(SphereCollider) || t == &typeid(CapsuleCollider))
        return static_cast<Collider*>(comp);
    return nullptr;
}
}  // namespace

void PhysicsSystem::TouchColliders(const Transform& t, bool subtree) {
    for (auto& comp : t.gameObject().components())
        if (Collider* c = AsCollider(comp.get()); c && c->systemIndex_ >= 0) Touch(static_cast<size_t>(c->systemIndex_));
    if (subtree)
        for (const Transform* child : t.children()) TouchColliders(*child, true);
}

void PhysicsSystem::TransformUnseen(const Transform& t) {
    PhysicsSystem& sys = Get();
    if (sys.world_ && !sys.askTransforms_) sys.TouchColliders(t, false);
}

void PhysicsSystem::TouchAll() {
    for (size_t i = 0; i < entries_.size(); ++i) Touch(i);
}

void PhysicsSystem::Compact() {
    // Entries keep their places (the grids know them by index) until a good share are holes.
    if (holes_ > 16 && holes_ * 4 > entries_.size()) {
        gridStale_ = true;
        renumbered_ = true;
        size_t w = 0;
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].collider) continue;
            entries_[i].collider->systemIndex_ = static_cast<int>(w);
            entries_[w++] = entries_[i];
        }
        entries_.resize(w);
        holes_ = 0;
        // Indices moved: every list of them is made again.
        for (Rigidbody* rb : bodies_)
            if (rb) {
                rb->colliderEntries_.clear();
                ++rb->entriesVersion_;
            }
        for (size_t i = 0; i < w; ++i)
            if (Rigidbody* rb = entries_[i].body) rb->colliderEntries_.push_back(static_cast<int>(i));
        touched_.clear();
        for (size_t i = 0; i < w; ++i)
            if (entries_[i].touched) touched_.push_back(static_cast<uint32_t>(i));
    }
    if (bodyHoles_) {
        size_t w = 0;
        for (size_t i = 0; i < bodies_.size(); ++i) {
            if (!bodies_[i]) continue;
            bodies_[i]->systemIndex_ = static_cast<int>(w);
            bodies_[w++] = bodies_[i];
        }
        bodies_.resize(w);
        bodyHoles_ = 0;
    }
}

// ---- synchronisation --------------------------------------------------------------------

bool PhysicsSystem::Usable(const Entry& e) const { return e.collider && !e.collider->IsDestroyed(); }

void PhysicsSystem::Changed(size_t i) {
    Entry& e = entries_[i];
    if (e.changedAt <= pairsAt_) changed_.push_back(static_cast<uint32_t>(i));
    e.changedAt = ++changeClock_;
}

void PhysicsSystem::RefreshEntry(size_t i, const WorldShape* made) {
    Entry& e = entries_[i];
    e.deferred = false;
    // Only the place a support leaves matters: a sleeper keeps the support it has. A dynamic
    // body or a trigger supports nothing (a switch of kind is noted on its own).
    if (e.derived && !e.trigger && e.bodyKind != BodyKind::Dynamic) SupportChanged(e.aabb);
    if (made) {
        e.shape = *made;
        e.aabb = e.shape.Aabb();
        e.boxKeyed = false;
    } else {
        MakeShape(e);
    }
    e.center = e.collider->center;
    e.dimensions = e.collider->dimensions();
    e.derived = true;
    Changed(i);
}

void PhysicsSystem::MakeShape(Entry& e) {
    const Collider& c = *e.collider;
    if (typeid(c) != typeid(BoxCollider)) {
        e.shape = c.worldShape();
        e.aabb = e.shape.Aabb();
        e.boxKeyed = false;
        return;
    }
    const auto& box = static_cast<const BoxCollider&>(c);
    const Transform& tr = c.transform();
    const Transform* parent = tr.parent();
    // A root's world rotation and scale are its local ones.
    const Entry::BoxKey key{parent ? tr.rotation() : tr.localRotation(), parent ? tr.lossyScale() : tr.localScale(),
                            box.size, c.center};
    // Axes, half extents and the box's extents come from the key alone (compared bit for bit);
    // the centre is the one thing a move changes. A root's centre is the sum TransformPoint
    // makes, its first term kept.
    if (e.boxKeyed && std::memcmp(&key, &e.boxKey, sizeof key) == 0) {
        const Vector3 p = parent ? tr.TransformPoint(c.center) : tr.localPosition() + e.offset;
        e.shape.center = p;
        e.shape.a = e.shape.b = p;
        e.aabb.center = p;
        return;
    }
    e.shape = box.worldShape();
    e.aabb = e.shape.Aabb();
    e.boxKeyed = true;
    e.boxKey = key;
    e.offset = key.rotation * Vector3::Scale(key.scale, c.center);
}

namespace {
BroadphaseGrid::Kind GridKind(const PhysicsSystem::Entry& e, bool inGrid) {
    if (!inGrid) return BroadphaseGrid::kOut;
    if (e.trigger) return BroadphaseGrid::kTrigger;
    return e.bodyKind == PhysicsSystem::BodyKind::Dynamic ? BroadphaseGrid::kMoving : BroadphaseGrid::kSolid;
}
}  // namespace

void PhysicsSystem::RebuildGrid() {
    const size_t n = entries_.size();
    grid_.Resize(n);
    // Every sync leaves each entry's inGrid telling whether it is usable.
    for (size_t i = 0; i < n; ++i) {
        Entry& e = entries_[i];
        e.gridKind = GridKind(e, e.inGrid);
        grid_.Put(i, e.aabb, e.gridKind);
    }
    grid_.Build();
    gridStale_ = false;
}

void PhysicsSystem::MoveInGrids(size_t i) {
    ++gridMoves_;
    Entry& e = entries_[i];
    e.inGrid = Usable(e);
    e.gridKind = GridKind(e, e.inGrid);
    if (gridStale_) return;
    grid_.Move(static_cast<int>(i), e.aabb, e.gridKind);
    // A long list costs every query; past a share of the whole, one rebuild is cheaper.
    if (grid_.movedCount() > 16 + entries_.size() / 64) gridStale_ = true;
}

void PhysicsSystem::SyncEntry(size_t i) {
    Entry& e = entries_[i];
    e.touched = false;
    if (!e.collider) {
        if (e.inGrid) {
            if (!e.trigger) SupportChanged(e.aabb);
            MoveInGrids(i);  // a hole: out of the grids
        }
        return;
    }
    Collider& c = *e.collider;
    Rigidbody* body = c.attachedRigidbody();
    const BodyKind kind = !body ? BodyKind::None : (body->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
    bool changed = e.trigger != c.isTrigger || e.inGrid != Usable(e);
    if (body != e.body || kind != e.bodyKind || changed) {
        Changed(i);
        if (e.derived && !e.trigger) SupportChanged(e.aabb);
    }
    if (body != e.body) SetBody(i, body);
    e.bodyKind = kind;
    e.trigger = c.isTrigger;
    // Shapes are made again only for what moved or was resized since the last look.
    const Transform& tr = c.transform();
    if (!e.derived || tr.ChangedSinceSeen() || !Same(e.center, c.center) || !Same(e.dimensions, c.dimensions())) {
        if (stepSync_ && kind == BodyKind::Dynamic && body->integrates_) {
            if (!e.deferred) deferred_.push_back(static_cast<uint32_t>(i));
            e.deferred = true;
        } else {
            RefreshEntry(i);
            changed = true;
        }
    }
    // A body switching between dynamic and not files its solids elsewhere in the grid.
    if (changed || GridKind(e, Usable(e)) != e.gridKind) MoveInGrids(i);
}

void PhysicsSystem::Sync() {
    if (dirty_) Compact();
    // When most moved last time, most will move now: one rebuild beats moving each box. (A
    // move within its cells is cheap, so a few dozen moves are far from a rebuild's cost.)
    if (gridMoves_ * 2 > entries_.size() + 64) gridStale_ = true;
    gridMoves_ = 0;
    if (touchAll_) {
        TouchAll();
        touchAll_ = false;
    }
    // A destroy mark has no other notice: look for colliders and bodies it reached.
    if (destroyMarks_ != watch::destroyMarks) {
        destroyMarks_ = watch::destroyMarks;
        for (size_t i = 0; i < entries_.size(); ++i) {
            const Entry& e = entries_[i];
            if (e.collider && ((e.inGrid && e.collider->IsDestroyed()) || (e.body && e.body->IsDestroyed()))) Touch(i);
        }
    }
    for (Rigidbody* rb : bodies_) {
        if (!rb || rb->kinematicSeen_ == rb->isKinematic) continue;
        rb->kinematicSeen_ = rb->isKinematic;
        for (int ci : rb->colliderEntries_) Touch(static_cast<size_t>(ci));
    }
    // A collider's own fields are plain values: compared here, made again only when changed.
    auto look = [this](size_t i) {
        const Entry& e = entries_[i];
        if (e.touched || !e.collider) return;
        const Collider& c = *e.collider;
        if ((askTransforms_ && c.transform().ChangedSinceSeen()) || e.trigger != c.isTrigger ||
            !Same(e.center, c.center) || !Same(e.dimensions, c.dimensions()))
            Touch(i);
    };
    // In entry order, as a walk over all of them would meet them; when many are touched a
    // walk is cheaper than sorting the list. A sync asking every transform expects many, and
    // looks and syncs in one walk (syncing one entry changes nothing another's look reads).
    if (askTransforms_) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            look(i);
            if (entries_[i].touched) SyncEntry(i);
        }
    } else {
        for (size_t i = 0; i < entries_.size(); ++i) look(i);
        if (touched_.size() * 8 > entries_.size()) {
            for (size_t i = 0; i < entries_.size(); ++i)
                if (entries_[i].touched) SyncEntry(i);
        } else {
            std::sort(touched_.begin(), touched_.end());
            for (uint32_t i : touched_) SyncEntry(i);
        }
    }
    // Marked after the loop: colliders sharing a transform must all see its move.
    for (uint32_t i : touched_)
        if (const Entry& e = entries_[i]; e.collider) e.collider->transform().MarkSeen();
    askTransforms_ = touched_.size() * 8 > entries_.size();
    touched_.clear();
    if (gridStale_) RebuildGrid();
    dirty_ = false;
    syncFrame_ = Time::frameCount;
    syncStep_ = steps_;
}

void PhysicsSystem::SyncIfStale() {
    if (!world_) return;
    if (dirty_ || Physics::autoSyncTransforms || syncFrame_ != Time::frameCount || syncStep_ != steps_) Sync();
}

void PhysicsSystem::Candidates(const Bounds& box, std::vector<int>& out, BroadphaseGrid::Filter filter) {
    grid_.Query(box, out, filter);
    std::erase_if(out, [this](int i) { return !Usable(entries_[static_cast<size_t>(i)]); });
    std::sort(out.begin(), out.end());
}

// ---- the step ---------------------------------------------------------------------------

void PhysicsSystem::PhysicsStep() {
    ++steps_;
    PurgeFreed();
    ApplyBodyMoves();
    stepSync_ = true;
    Sync();
    stepSync_ = false;
    IntegrateDynamics();
    reports_.clear();
    reports_.swap(pending_);
    FindPairs(reports_);
    Deliver(reports_);
}

void PhysicsSystem::PostLateUpdate() {
    PurgeFreed();
    // Colliders destroyed this frame leave their pairs before their memory goes.
    // Only a destroy mark makes a collider destroyed, and a pair never forms with a marked
    // one: with no mark since the last walk, the walk would find nothing.
    if (pairMarks_ != watch::destroyMarks) {
        pairMarks_ = watch::destroyMarks;
        std::vector<const Collider*>& gone = goneScratch_;
        gone.clear();
        // Every collider in the list is in memory (freed ones were purged), so its own flag
        // answers what its reference would, without the registry.
        for (const Pair& p : active_) {
            if (p.a.raw()->IsDestroyed()) gone.push_back(p.a.raw());
            if (p.b.raw()->IsDestroyed()) gone.push_back(p.b.raw());
        }
        for (const Collider* c : gone) EndPairsOf(c, &pending_);
    }
    if (pending_.empty()) return;
    reports_.clear();
    reports_.swap(pending_);
    Deliver(reports_);
}

void PhysicsSystem::ApplyBodyMoves() {
    // One pass over the bodies also settles the kinematic ones and lists the dynamic ones
    // for the integration after the sync, which reads and writes none of this.
    dynamic_.clear();
    for (Rigidbody* rb : bodies_) {
        if (!rb) continue;
        rb->integrates_ = false;
        if (rb->hasMove_ || rb->hasTurn_) {
            if (rb->hasMove_) rb->transform().SetPosition(rb->movePosition_);
            if (rb->hasTurn_) rb->transform().SetRotation(rb->moveRotation_);
            rb->hasMove_ = rb->hasTurn_ = false;
        }
        if (rb->IsDestroyed()) continue;
        if (rb->isKinematic) {
            rb->pendingAcceleration_ = Vector3::zero;
            rb->sleeping_ = false;
        } else {
            dynamic_.push_back(rb);
            rb->integrates_ = !rb->sleeping_;
        }
    }
}

std::span<const int> PhysicsSystem::EntriesOf(const Rigidbody& rb) const { return rb.colliderEntries_; }

bool PhysicsSystem::SupportMayHaveChanged(const Rigidbody& rb) const {
    if (!rb.supportKnown_ || rb.supportGround_ != Physics::groundPlane || rb.supportVersion_ != rb.entriesVersion_)
        return true;
    for (int ci : rb.colliderEntries_)
        if (entries_[static_cast<size_t>(ci)].changedAt > rb.supportClock_) return true;
    for (const Bounds& b : checkSupport_)
        if (b.Intersects(rb.supportProbe_)) return true;
    return false;
}

void PhysicsSystem::IntegrateDynamics() {
    const float dt = Time::fixedDeltaTime;
    bool moved = false;
    checkSupport_.swap(supportChanges_);
    supportChanges_.clear();
    for (Rigidbody* rb : dynamic_) {
        if (rb->sleeping_) {
            const bool disturbed = rb->velocity != Vector3::zero || rb->pendingAcceleration_ != Vector3::zero ||
                                   rb->transform().position() != rb->restPosition_;
            if (!disturbed) {
                // Asleep on what it lay on last time, with nothing near it changed since.
                if (!supportEveryStep && !SupportMayHaveChanged(*rb)) continue;
                if (IsSupported(*rb, kSupportProbe)) {
                    rb->supportKnown_ = true;
                    rb->supportGround_ = Physics::groundPlane;
                    rb->supportVersion_ = rb->entriesVersion_;
                    rb->supportClock_ = changeClock_;
                    continue;
                }
            }
            rb->sleeping_ = false;
        }
        rb->supportKnown_ = false;
        const bool settled = Integrate(*rb, dt);
        const std::span<const int> list = EntriesOf(*rb);
        // The contact pass made the shapes of the body as it now stands; a pass that pushed
        // left them behind.
        for (size_t k = 0; k < list.size(); ++k) {
            const auto ci = static_cast<size_t>(list[k]);
            RefreshEntry(ci, settled && settledMade_[k] ? &settled_[k] : nullptr);
            MoveInGrids(ci);
        }
        // Every collider on these transforms is the body's and up to date: the next sync need
        // not make them again.
        for (int ci : list) entries_[static_cast<size_t>(ci)].collider->transform().MarkSeen();
        moved = true;
    }
    // Every deferred shape was made above; this only guards the promise.
    for (uint32_t ci : deferred_)
        if (entries_[ci].deferred) {
            RefreshEntry(ci);
            MoveInGrids(ci);
            moved = true;
        }
    deferred_.clear();
    sleepers_ = std::any_of(dynamic_.begin(), dynamic_.end(), [](const Rigidbody* rb) { return rb->sleeping_; });
    if (moved && gridStale_) RebuildGrid();
}

bool PhysicsSystem::Integrate(Rigidbody& rb, float dt) {
    Transform& tr = rb.transform();
    Vector3 v = rb.velocity + rb.pendingAcceleration_ * dt;
    rb.pendingAcceleration_ = Vector3::zero;
    if (rb.useGravity) v += Physics::gravity * dt;
    if (rb.drag > 0.0f) v *= 1.0f / (1.0f + rb.drag * dt);
    Vector3 pos = tr.position() + v * dt;
    tr.SetPosition(pos);
    Vector3 w = rb.angularVelocity;
    if (w != Vector3::zero) {
        const float speed = w.magnitude();
        tr.SetRotation(Quaternion::AngleAxis(speed * dt * 57.29578f, w / speed) * tr.rotation());
        if (rb.angularDrag > 0.0f) w *= 1.0f / (1.0f + rb.angularDrag * dt);
    }

    // Push the body's solid colliders out of the ground and of everything that does not move
    // under physics, then cancel the velocity into each contact.
    bool supported = false;
    Vector3 contactNormals[8];
    int contacts = 0;
    auto addContact = [&](Vector3 n) {
        if (n.y > 0.5f) supported = true;
        if (contacts < 8) contactNormals[contacts++] = n;
    };
    const std::span<const int> list = EntriesOf(rb);
    settled_.resize(std::max(settled_.size(), list.size()));
    settledMade_.assign(list.size(), 0);
    bool settled = false;
    for (int iter = 0; iter < kContactIterations; ++iter) {
        bool pushed = false;
        for (size_t k = 0; k < list.size(); ++k) {
            const Entry& self = entries_[static_cast<size_t>(list[k])];
            if (self.trigger || !Usable(self)) continue;
            WorldShape shape = self.collider->worldShape();
            // Kept before any push: as long as nothing pushes, it is the collider as it stands.
            settled_[k] = shape;
            settledMade_[k] = 1;
            if (Physics::groundPlane) {
                const float low = shape.Aabb().min().y;
                if (low < -kContactSlop) {
                    pos.y -= low;
                    shape = shape.Translated({0.0f, -low, 0.0f});
                    addContact(Vector3::up);
                    pushed = true;
                }
            }
            Candidates(shape.Aabb(), scratch_, BroadphaseGrid::Filter::kFixedSolids);
            for (int j : scratch_) {
                const Entry& o = entries_[static_cast<size_t>(j)];
                if (o.trigger || o.bodyKind == BodyKind::Dynamic || o.body == &rb) continue;
                Vector3 push;
                float depth;
                if (!shape::Penetration(shape, o.shape, push, depth) || depth <= kContactSlop) continue;
                pos += push;
                shape = shape.Translated(push);
                addContact(push / depth);
                pushed = true;
            }
            if (pushed) tr.SetPosition(pos);
        }
        if (!pushed) {
            settled = true;
            break;
        }
    }
    if (supported) {
        // No bounce, and friction stops any sliding on the support.
        v = Vector3::zero;
        w = Vector3::zero;
    } else {
        for (int k = 0; k < contacts; ++k) {
            const float into = Vector3::Dot(v, contactNormals[k]);
            if (into < 0.0f) v -= contactNormals[k] * into;
        }
    }
    rb.velocity = v;
    rb.angularVelocity = w;
    if (supported) {
        rb.sleeping_ = true;
        rb.restPosition_ = tr.position();
    }
    return settled;
}

bool PhysicsSystem::IsSupported(Rigidbody& rb, float probe) {
    bool first = true;
    for (int ci : EntriesOf(rb)) {
        const Entry& self = entries_[static_cast<size_t>(ci)];
        if (self.trigger || !Usable(self)) continue;
        const WorldShape shape = self.shape.Translated({0.0f, -probe, 0.0f});
        // What the check reads lies in these boxes (grown a little, so touching counts).
        Bounds reach = shape.Aabb();
        reach.Expand(1e-3f);
        if (first) rb.supportProbe_ = reach;
        else rb.supportProbe_.Encapsulate(reach);
        first = false;
        if (Physics::groundPlane && shape.Aabb().min().y <= 0.0f) return true;
        Candidates(shape.Aabb(), scratch_, BroadphaseGrid::Filter::kFixedSolids);
        for (int j : scratch_) {
            const Entry& o = entries_[static_cast<size_t>(j)];
            if (o.trigger || o.bodyKind == BodyKind::Dynamic || o.body == &rb) continue;
            if (shape::Overlaps(shape, o.shape)) return true;
        }
    }
    return false;
}

// ---- trigger pairs ----------------------------------------------------------------------

void PhysicsSystem::FindPairs(std::vector<Report>& out) {
    current_.clear();
    const bool needBody = Physics::triggersNeedRigidbody;
    // Last step's pairs followed other rules: nothing of them is kept.
    const uint64_t before = needBody == pairsNeedBody_ ? pairsAt_ : 0;
    pairsNeedBody_ = needBody;
    // Around changes, only the changed entries look again; when most have changed one walk
    // over the whole grid is cheaper. (A flight of bills changes many entries, but each solid
    // one asks only for the triggers near it.)
    // The whole walk needs every box in its cells: when some have left them, it must also pay
    // for a rebuild, worth it only when nearly everything changed.
    const bool walkReady = !gridStale_ && grid_.movedCount() == 0;
    const size_t most = walkReady ? entries_.size() / 2 : entries_.size() * 7 / 8;
    if (renumbered_ || before == 0 || changed_.size() > most || searchAllPairs) {
        FindAllPairs(searchAllPairs ? 0 : before);
        std::sort(current_.begin(), current_.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
        DiffPairs(out);
    } else {
        FindPairsAroundChanges(before, out);
    }
    pairsAt_ = changeClock_;
    changed_.clear();
    renumbered_ = false;
}

namespace {
// Two colliders report to each other: one is a trigger, one has a body when bodies are
// required, and they are not parts of one body.
bool MayPair(const PhysicsSystem::Entry& e, const PhysicsSystem::Entry& f, bool needBody) {
    if (!e.trigger && !f.trigger) return false;
    if (needBody && !e.body && !f.body) return false;
    return !(e.body && e.body == f.body);
}
}  // namespace

void PhysicsSystem::FindAllPairs(uint64_t before) {
    if (gridStale_ || grid_.movedCount() > 0) RebuildGrid();
    const bool needBody = pairsNeedBody_;
    grid_.ForEachPair([&](int i, int j) {
        const Entry& e = entries_[static_cast<size_t>(i)];
        const Entry& f = entries_[static_cast<size_t>(j)];
        if (!MayPair(e, f, needBody)) return;
        const Found found = Found::Of(e, f, static_cast<size_t>(i), static_cast<size_t>(j));
        const bool unchanged = e.changedAt <= before && f.changedAt <= before;
        if (unchanged) {
            auto it = std::lower_bound(active_.begin(), active_.end(), found.key,
                                       [](const Pair& p, uint64_t k) { return p.key < k; });
            if (it == active_.end() || it->key != found.key) return;
        } else if (!shape::Overlaps(e.shape, f.shape)) {
            return;
        }
        current_.push_back(found);
    });
}

void PhysicsSystem::FindPairsAroundChanges(uint64_t before, std::vector<Report>& out) {
    const bool needBody = pairsNeedBody_;
    // What the changed entries overlap now.
    for (uint32_t ci : changed_) {
        const size_t i = ci;
        const Entry& e = entries_[i];
        if (!e.inGrid) continue;
        grid_.Query(e.aabb, scratch_, e.trigger ? BroadphaseGrid::Filter::kAll : BroadphaseGrid::Filter::kTriggers);
        for (int jj : scratch_) {
            const size_t j = static_cast<size_t>(jj);
            if (j == i) continue;
            const Entry& f = entries_[j];
            if (f.changedAt > before && j < i) continue;  // found from the other side
            if (!MayPair(e, f, needBody) || !shape::Overlaps(e.shape, f.shape)) continue;
            current_.push_back(Found::Of(e, f, i, j));
        }
    }
    std::sort(current_.begin(), current_.end(), [](const Found& x, const Found& y) { return x.key < y.key; });
    // What they overlapped. Every collider in a pair is registered (freed ones were purged),
    // so a changed entry without a collider is in none.
    oldKeys_.clear();
    size_t paired = 0;
    for (uint32_t ci : changed_)
        if (const Collider* c = entries_[ci].collider; c && c->pairs_ > 0) ++paired;
    if (paired > 0 && active_.size() < 16 * paired) {
        // Few pairs: one walk over them is cheaper than looking each collider up.
        auto changed = [&](const Collider* c) {
            return c->systemIndex_ < 0 || entries_[static_cast<size_t>(c->systemIndex_)].changedAt > before;
        };
        for (const Pair& p : active_)
            if (changed(p.a.raw()) || changed(p.b.raw())) oldKeys_.push_back(p.key);
    } else if (paired > 0) {
        if (byHighStale_) IndexByHigh();
        for (uint32_t ci : changed_) {
            const Collider* c = entries_[ci].collider;
            if (!c || c->pairs_ <= 0) continue;
            const uint64_t lo = static_cast<uint64_t>(c->serial_) << 32, hi = lo + (uint64_t{1} << 32);
            auto first = std::lower_bound(active_.begin(), active_.end(), lo, [](const Pair& p, uint64_t k) { return p.key < k; });
            for (; first != active_.end() && first->key < hi; ++first) oldKeys_.push_back(first->key);
            for (auto it = std::lower_bound(byHigh_.begin(), byHigh_.end(), lo); it != byHigh_.end() && *it < hi; ++it)
                oldKeys_.push_back(*it << 32 | *it >> 32);
        }
        // A pair of two changed colliders was listed from both.
        std::sort(oldKeys_.begin(), oldKeys_.end());
        oldKeys_.erase(std::unique(oldKeys_.begin(), oldKeys_.end()), oldKeys_.end());
    }
    if (oldKeys_.empty() && current_.empty()) return;
    auto at = [this](uint64_t key) {
        return std::lower_bound(active_.begin(), active_.end(), key, [](const Pair& p, uint64_t k) { return p.key < k; });
    };
    auto highAt = [this](uint64_t key) { return std::lower_bound(byHigh_.begin(), byHigh_.end(), key << 32 | key >> 32); };
    ReserveAhead(std::max<size_t>(out.size() + oldKeys_.size(), 64), out);
    // Ended: listed before and not found now. Both lists are sorted, so the reports come in
    // key order, as a diff of the whole set would make them.
    size_t f = 0;
    for (uint64_t key : oldKeys_) {
        while (f < current_.size() && current_[f].key < key) ++f;
        if (f < current_.size() && current_[f].key == key) continue;
        auto it = at(key);
        Paired(*it, -1);
        if (it->announced) out.push_back(EndReport(*it));
        active_.erase(it);
        if (!byHighStale_) byHigh_.erase(highAt(key));
    }
    // Begun: found now and not listed before.
    ReserveAhead(std::max<size_t>(out.size() + current_.size(), 64), out);
    ReserveAhead(active_.size() + current_.size(), active_, byHigh_);
    size_t o = 0;
    for (const Found& found : current_) {
        while (o < oldKeys_.size() && oldKeys_[o] < found.key) ++o;
        if (o < oldKeys_.size() && oldKeys_[o] == found.key) continue;
        const Pair p = Begin(found);
        out.push_back({true, p.key, p.a, p.b, p.a.raw(), p.b.raw()});
        active_.insert(at(found.key), p);
        if (!byHighStale_) byHigh_.insert(highAt(found.key), found.key << 32 | found.key >> 32);
    }
}

void PhysicsSystem::IndexByHigh() {
    byHigh_.clear();
    ReserveAhead(active_.size(), byHigh_);
    for (const Pair& p : active_) byHigh_.push_back(p.key << 32 | p.key >> 32);
    std::sort(byHigh_.begin(), byHigh_.end());
    byHighStale_ = false;
}

PhysicsSystem::Pair PhysicsSystem::Begin(const Found& found) {
    Pair p;
    p.key = found.key;
    p.a = entries_[found.a].collider;
    p.b = entries_[found.b].collider;
    Paired(p, 1);
    return p;
}

void PhysicsSystem::DiffPairs(std::vector<Report>& out) {
    // Most steps start and end no pair.
    if (current_.size() == active_.size() &&
        std::equal(current_.begin(), current_.end(), active_.begin(),
                   [](const Found& f, const Pair& p) { return f.key == p.key; }))
        return;
    byHighStale_ = true;
    enters_.clear();
    next_.clear();
    ReserveAhead(std::max<size_t>(current_.size(), 128), next_);
    size_t i = 0, j = 0;
    while (i < active_.size() || j < current_.size()) {
        if (j == current_.size() || (i < active_.size() && active_[i].key < current_[j].key)) {
            const Pair& p = active_[i++];
            Paired(p, -1);
            if (p.announced) out.push_back(EndReport(p));
        } else if (i == active_.size() || current_[j].key < active_[i].key) {
            const Pair p = Begin(current_[j++]);
            next_.push_back(p);
            enters_.push_back({true, p.key, p.a, p.b, p.a.raw(), p.b.raw()});
        } else {
            next_.push_back(active_[i++]);
            ++j;
        }
    }
    active_.swap(next_);
    ReserveAhead(std::max<size_t>(out.size() + enters_.size(), 64), out);
    out.insert(out.end(), enters_.begin(), enters_.end());
}

void PhysicsSystem::Paired(const Pair& p, int delta) {
    // Every collider in the list is still in memory: freed ones were purged first.
    p.a.raw()->pairs_ += delta;
    p.b.raw()->pairs_ += delta;
}

void PhysicsSystem::EndPairsOf(const Collider* c, std::vector<Report>* out) {
    PurgeFreed();
    if (c->pairs_ <= 0) return;
    const uint32_t s = c->serial_;
    if (!byHighStale_) std::erase_if(byHigh_, [s](uint64_t k) { return static_cast<uint32_t>(k >> 32) == s || static_cast<uint32_t>(k) == s; });
    std::erase_if(active_, [&](const Pair& p) {
        if (p.a.raw() != c && p.b.raw() != c) return false;
        if (out && p.announced) out->push_back({false, p.key, p.a, p.b, p.a.raw(), p.b.raw()});
        Paired(p, -1);
        return true;
    });
}

void PhysicsSystem::PurgeFreed() {
    if (freed_.empty()) return;
    std::sort(freed_.begin(), freed_.end());
    byHighStale_ = true;
    auto freed = [this](uint32_t serial) { return std::binary_search(freed_.begin(), freed_.end(), serial); };
    std::erase_if(active_, [&](const Pair& p) {
        if (!freed(static_cast<uint32_t>(p.key >> 32)) && !freed(static_cast<uint32_t>(p.key))) return false;
        // Only the survivor's count is kept; the freed side's memory is gone.
        if (Collider* a = p.a.get(); a && !freed(a->serial_)) --a->pairs_;
        if (Collider* b = p.b.get(); b && !freed(b->serial_)) --b->pairs_;
        return true;
    });
    freed_.clear();
}

void PhysicsSystem::Deliver(std::vector<Report>& reports) {
    for (Report& r : reports) {
        if (r.enter) {
            // Both sides must still be there, and the pair must not have ended meanwhile.
            auto it = std::lower_bound(active_.begin(), active_.end(), r.key,
                                       [](const Pair& p, uint64_t k) { return p.key < k; });
            if (it == active_.end() || it->key != r.key || !r.a || !r.b) continue;
            it->announced = true;
            SendTo(*r.a, *r.b, true);
            if (r.a && r.b) SendTo(*r.b, *r.a, true);
        } else {
            // The departed side may be destroyed; its memory lasts until the frame ends.
            if (r.a) SendTo(*r.a, *r.rawB, false);
            if (r.b) SendTo(*r.b, *r.rawA, false);
        }
    }
}

void PhysicsSystem::SendTo(Collider& side, Collider& other, bool enter) {
    struct Target {
        Behaviour* b;
        ObjectRegistry::Handle h;
    };
    // Objects rarely have more behaviours than fit here; the list is only for the others.
    constexpr size_t kInline = 16;
    Target inlined[kInline];
    size_t count = 0;
    std::vector<Target> more;
    auto collect = [&](GameObject& go) {
        for (auto& comp : go.components())
            if (Behaviour* b = comp->AsBehaviour(); b && b->isActiveAndEnabled() && !b->IsDestroyed()) {
                if (count < kInline) inlined[count++] = {b, b->handle()};
                else more.push_back({b, b->handle()});
            }
    };
    collect(side.gameObject());
    if (Rigidbody* rb = side.attachedRigidbody(); rb && &rb->gameObject() != &side.gameObject())
        collect(rb->gameObject());
    auto send = [&](const Target& t) {
        if (!ObjectRegistry::IsAlive(t.h) || !t.b->isActiveAndEnabled()) return;
        if (enter) t.b->OnTriggerEnter(other);
        else t.b->OnTriggerExit(other);
    };
    for (size_t i = 0; i < count; ++i) send(inlined[i]);
    for (const Target& t : more) send(t);
}

}  // namespace engine
