#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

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
}

void PhysicsSystem::Detach() {
    if (world_ && World::instance() == world_) world_->RemoveSystem(this);
    world_ = nullptr;
    entries_.clear();
    bodies_.clear();
    dynamic_.clear();
    holes_ = bodyHoles_ = 0;
    active_.clear();
    current_.clear();
    pending_.clear();
    freed_.clear();
    changed_.clear();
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
    dirty_ = true;
}

void PhysicsSystem::Unregister(Collider* c, bool fromDestructor) {
    if (c->systemIndex_ < 0) return;
    entries_[static_cast<size_t>(c->systemIndex_)].collider = nullptr;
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
    bodies_.push_back(rb);
}

void PhysicsSystem::Unregister(Rigidbody* rb) {
    if (rb->systemIndex_ < 0) return;
    bodies_[static_cast<size_t>(rb->systemIndex_)] = nullptr;
    rb->systemIndex_ = -1;
    ++bodyHoles_;
    dirty_ = true;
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

void PhysicsSystem::RefreshEntry(size_t i) {
    Entry& e = entries_[i];
    e.shape = e.collider->worldShape();
    e.aabb = e.shape.Aabb();
    e.center = e.collider->center;
    e.dimensions = e.collider->dimensions();
    e.derived = true;
    Changed(i);
}

namespace {
BroadphaseGrid::Kind GridKind(const PhysicsSystem::Entry& e) {
    if (!e.inGrid) return BroadphaseGrid::kOut;
    return e.trigger ? BroadphaseGrid::kTrigger : BroadphaseGrid::kSolid;
}
}  // namespace

void PhysicsSystem::RebuildGrid() {
    const size_t n = entries_.size();
    grid_.Resize(n);
    // Every sync leaves each entry's inGrid telling whether it is usable.
    for (size_t i = 0; i < n; ++i) grid_.Put(i, entries_[i].aabb, GridKind(entries_[i]));
    grid_.Build();
    gridStale_ = false;
}

void PhysicsSystem::MoveInGrids(size_t i) {
    ++gridMoves_;
    Entry& e = entries_[i];
    e.inGrid = Usable(e);
    if (gridStale_) return;
    grid_.Move(static_cast<int>(i), e.aabb, GridKind(e));
    // A long list costs every query; past a share of the whole, one rebuild is cheaper.
    if (grid_.movedCount() > 16 + entries_.size() / 64) gridStale_ = true;
}

void PhysicsSystem::Sync() {
    if (dirty_) Compact();
    // When much moved last time, much will move now: one rebuild beats moving each box.
    if (gridMoves_ * 4 > entries_.size() + 64) gridStale_ = true;
    gridMoves_ = 0;
    ++syncs_;  // every body's list of entries is out of date until it is written again
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.collider) {
            if (e.inGrid) MoveInGrids(i);  // a hole: out of the grids
            continue;
        }
        Collider& c = *e.collider;
        Rigidbody* body = c.attachedRigidbody();
        const BodyKind kind = !body ? BodyKind::None : (body->isKinematic ? BodyKind::Kinematic : BodyKind::Dynamic);
        if (body != e.body || kind != e.bodyKind) Changed(i);
        e.body = body;
        e.bodyKind = kind;
        bool changed = e.trigger != c.isTrigger || e.inGrid != Usable(e);
        if (changed) Changed(i);
        e.trigger = c.isTrigger;
        e.layer = c.gameObject().layer;
        // Shapes are made again only for what moved or was resized since the last look.
        const Transform& tr = c.transform();
        const bool moved = tr.ChangedSinceSeen();
        if (moved) seen_.push_back(&tr);
        if (!e.derived || moved || !Same(e.center, c.center) || !Same(e.dimensions, c.dimensions())) {
            RefreshEntry(i);
            changed = true;
        }
        if (changed) MoveInGrids(i);
        if (e.body) {
            if (e.body->entriesSync_ != syncs_) {
                e.body->colliderEntries_.clear();
                e.body->entriesSync_ = syncs_;
            }
            e.body->colliderEntries_.push_back(static_cast<int>(i));
        }
    }
    // Marked after the loop: colliders sharing a transform must all see its move. The
    // others were seen already.
    for (const Transform* tr : seen_) tr->MarkSeen();
    seen_.clear();
    if (gridStale_) RebuildGrid();
    dirty_ = false;
    syncFrame_ = Time::frameCount;
    syncStep_ = steps_;
}

void PhysicsSystem::SyncIfStale() {
    if (!world_) return;
    if (dirty_ || Physics::autoSyncTransforms || syncFrame_ != Time::frameCount || syncStep_ != steps_) Sync();
}

void PhysicsSystem::Candidates(const Bounds& box, std::vector<int>& out) {
    grid_.Query(box, out);
    std::erase_if(out, [this](int i) { return !Usable(entries_[static_cast<size_t>(i)]); });
    std::sort(out.begin(), out.end());
}

// ---- the step ---------------------------------------------------------------------------

void PhysicsSystem::PhysicsStep() {
    ++steps_;
    PurgeFreed();
    ApplyBodyMoves();
    Sync();
    IntegrateDynamics();
    FindPairs();
    reports_.clear();
    reports_.swap(pending_);
    DiffPairs(reports_);
    Deliver(reports_);
}

void PhysicsSystem::PostLateUpdate() {
    PurgeFreed();
    // Colliders destroyed this frame leave their pairs before their memory goes.
    std::vector<const Collider*>& gone = goneScratch_;
    gone.clear();
    // Every collider in the list is in memory (freed ones were purged), so its own flag
    // answers what its reference would, without the registry.
    for (const Pair& p : active_) {
        if (p.a.raw()->IsDestroyed()) gone.push_back(p.a.raw());
        if (p.b.raw()->IsDestroyed()) gone.push_back(p.b.raw());
    }
    for (const Collider* c : gone) EndPairsOf(c, &pending_);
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
        }
    }
}

std::span<const int> PhysicsSystem::EntriesOf(const Rigidbody& rb) const {
    if (rb.entriesSync_ != syncs_) return {};
    return rb.colliderEntries_;
}

void PhysicsSystem::IntegrateDynamics() {
    const float dt = Time::fixedDeltaTime;
    bool moved = false;
    for (Rigidbody* rb : dynamic_) {
        if (rb->sleeping_) {
            const bool disturbed = rb->velocity != Vector3::zero || rb->pendingAcceleration_ != Vector3::zero ||
                                   rb->transform().position() != rb->restPosition_;
            if (!disturbed && IsSupported(*rb, kSupportProbe)) continue;
            rb->sleeping_ = false;
        }
        Integrate(*rb, dt);
        for (int ci : EntriesOf(*rb)) {
            RefreshEntry(static_cast<size_t>(ci));
            MoveInGrids(static_cast<size_t>(ci));
        }
        moved = true;
    }
    if (moved && gridStale_) RebuildGrid();
}

void PhysicsSystem::Integrate(Rigidbody& rb, float dt) {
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
    for (int iter = 0; iter < kContactIterations; ++iter) {
        bool pushed = false;
        for (int ci : EntriesOf(rb)) {
            const Entry& self = entries_[static_cast<size_t>(ci)];
            if (self.trigger || !Usable(self)) continue;
            WorldShape shape = self.collider->worldShape();
            if (Physics::groundPlane) {
                const float low = shape.Aabb().min().y;
                if (low < -kContactSlop) {
                    pos.y -= low;
                    shape = shape.Translated({0.0f, -low, 0.0f});
                    addContact(Vector3::up);
                    pushed = true;
                }
            }
            Candidates(shape.Aabb(), scratch_);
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
        if (!pushed) break;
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
}

bool PhysicsSystem::IsSupported(const Rigidbody& rb, float probe) {
    for (int ci : EntriesOf(rb)) {
        const Entry& self = entries_[static_cast<size_t>(ci)];
        if (self.trigger || !Usable(self)) continue;
        const WorldShape shape = self.shape.Translated({0.0f, -probe, 0.0f});
        if (Physics::groundPlane && shape.Aabb().min().y <= 0.0f) return true;
        Candidates(shape.Aabb(), scratch_);
        for (int j : scratch_) {
            const Entry& o = entries_[static_cast<size_t>(j)];
            if (o.trigger || o.bodyKind == BodyKind::Dynamic || o.body == &rb) continue;
            if (shape::Overlaps(shape, o.shape)) return true;
        }
    }
    return false;
}

// ---- trigger pairs ----------------------------------------------------------------------

void PhysicsSystem::FindPairs() {
    current_.clear();
    const bool needBody = Physics::triggersNeedRigidbody;
    // Last step's pairs followed other rules: nothing of them is kept.
    const uint64_t before = needBody == pairsNeedBody_ ? pairsAt_ : 0;
    pairsNeedBody_ = needBody;
    // Around a few changes, last step's pairs are kept and only the changed entries look
    // again; when much has changed one walk over the whole grid is cheaper.
    auto byKey = [](const Found& x, const Found& y) { return x.key < y.key; };
    if (renumbered_ || before == 0 || changed_.size() * 4 > entries_.size()) {
        FindAllPairs(before);
        std::sort(current_.begin(), current_.end(), byKey);
    } else {
        // The kept pairs come in key order already; only the new ones need sorting.
        const auto kept = FindPairsAroundChanges(before);
        std::sort(current_.begin() + kept, current_.end(), byKey);
        if (kept > 0 && kept < static_cast<std::ptrdiff_t>(current_.size())) {
            merged_.clear();
            std::merge(current_.begin(), current_.begin() + kept, current_.begin() + kept, current_.end(),
                       std::back_inserter(merged_), byKey);
            current_.swap(merged_);
        }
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

std::ptrdiff_t PhysicsSystem::FindPairsAroundChanges(uint64_t before) {
    const bool needBody = pairsNeedBody_;
    auto changed = [&](const Collider* c) {
        return c->systemIndex_ < 0 || entries_[static_cast<size_t>(c->systemIndex_)].changedAt > before;
    };
    // Kept pairs need no colliders: the merge keeps the active pair of the same key.
    for (const Pair& p : active_)
        if (!changed(p.a.raw()) && !changed(p.b.raw())) current_.push_back({p.key, 0, 0});
    const auto kept = static_cast<std::ptrdiff_t>(current_.size());
    for (uint32_t ci : changed_) {
        const size_t i = ci;
        const Entry& e = entries_[i];
        if (!e.inGrid) continue;
        grid_.Query(e.aabb, scratch_, !e.trigger);
        for (int jj : scratch_) {
            const size_t j = static_cast<size_t>(jj);
            if (j == i) continue;
            const Entry& f = entries_[j];
            if (f.changedAt > before && j < i) continue;  // found from the other side
            if (!MayPair(e, f, needBody) || !shape::Overlaps(e.shape, f.shape)) continue;
            current_.push_back(Found::Of(e, f, i, j));
        }
    }
    return kept;
}

void PhysicsSystem::DiffPairs(std::vector<Report>& out) {
    enters_.clear();
    next_.clear();
    next_.reserve(current_.size());
    size_t i = 0, j = 0;
    while (i < active_.size() || j < current_.size()) {
        if (j == current_.size() || (i < active_.size() && active_[i].key < current_[j].key)) {
            const Pair& p = active_[i++];
            Paired(p, -1);
            if (p.announced) out.push_back({false, p.key, p.a, p.b, p.a.raw(), p.b.raw()});
        } else if (i == active_.size() || current_[j].key < active_[i].key) {
            const Found& found = current_[j++];
            Pair p;
            p.key = found.key;
            p.a = entries_[found.a].collider;
            p.b = entries_[found.b].collider;
            next_.push_back(p);
            Paired(p, 1);
            enters_.push_back({true, p.key, p.a, p.b, p.a.raw(), p.b.raw()});
        } else {
            next_.push_back(active_[i++]);
            ++j;
        }
    }
    active_.swap(next_);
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
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->isActiveAndEnabled() && !b->IsDestroyed()) {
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
