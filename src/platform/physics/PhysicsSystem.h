#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/math/Bounds.h"
#include "platform/physics/BroadphaseGrid.h"
#include "platform/physics/WorldShape.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// The physics service of the running World: tracks enabled colliders and bodies, moves
// dynamic bodies, finds trigger pairs and delivers their reports, and answers queries.
// It joins the World when the first collider or body is enabled and leaves it when the last
// one is freed, so each test World gets a fresh service.
class PhysicsSystem final : public WorldSystem {
public:
    static PhysicsSystem& Get();
    // Bumped whenever a Rigidbody is enabled or disabled; colliders re-find their body then.
    static inline uint64_t bodyEpoch = 1;
    // For tests: sleeping bodies check their support on every step, as without the cache.
    static inline bool supportEveryStep = false;
    // For tests: every step tests every pair anew and compares the whole set with the last.
    static inline bool searchAllPairs = false;

    enum class BodyKind : uint8_t { None, Kinematic, Dynamic };
    // What the pair search reads of two entries sits in their first two cache lines.
    struct alignas(64) Entry {
        Collider* collider = nullptr;  // null once unregistered
        Rigidbody* body = nullptr;
        uint64_t changedAt = 0;  // changeClock_ when its shape, body or kind last changed
        uint32_t serial = 0;
        bool trigger = false;
        bool derived = false;  // shape made at least once
        bool inGrid = false;   // usable as the grids last heard
        bool touched = false;  // listed in touched_ for the next sync
        bool deferred = false;  // its body's integration makes its shape this step
        BodyKind bodyKind = BodyKind::None;
        BroadphaseGrid::Kind gridKind = BroadphaseGrid::kOut;  // as the grid was last told
        bool boxKeyed = false;  // a box's shape, made from the rotation and scale below
        WorldShape shape;
        Bounds aabb;
        Vector3 center, dimensions;  // what the shape was made from
        // A box collider's shape differs only in its centre while its world rotation, scale,
        // size and centre stay; a root transform's centre is its position plus `offset`.
        struct BoxKey {
            Quaternion rotation;
            Vector3 scale, size, center;
        } boxKey;
        Vector3 offset;
    };

    // Lifetime of physics components (not their enabled state).
    void Retain() { ++components_; }
    void Release();

    void Register(Collider* c);
    // From OnDisable, or from the destructor (then nothing is reported).
    void Unregister(Collider* c, bool fromDestructor);
    void Register(Rigidbody* rb);
    void Unregister(Rigidbody* rb);

    void PhysicsStep() override;
    void PostLateUpdate() override;

    // Queries.
    void SyncIfStale();
    void Sync();
    // Indices of usable entries whose box overlaps `box`, in registration order; with
    // kFixedSolids only solids that are not a dynamic body's (what can hold a body up).
    void Candidates(const Bounds& box, std::vector<int>& out,
                    BroadphaseGrid::Filter filter = BroadphaseGrid::Filter::kAll);
    const Entry& entry(int i) const { return entries_[static_cast<size_t>(i)]; }
    size_t entryCount() const { return entries_.size(); }
    bool Usable(const Entry& e) const;
    // The entries of the body's colliders, ascending.
    std::span<const int> EntriesOf(const Rigidbody& rb) const;

    size_t activePairCount() {
        PurgeFreed();
        return active_.size();
    }

private:
    struct Pair {
        uint64_t key = 0;
        Ref<Collider> a, b;  // a has the lower serial
        bool announced = false;
    };
    struct Report {
        bool enter = false;
        uint64_t key = 0;
        Ref<Collider> a, b;
        Collider* rawA = nullptr;  // kept for exits of colliders destroyed this frame
        Collider* rawB = nullptr;
    };
    struct Found;

    void Attach();
    void Detach();
    void Compact();
    // Entry i is looked at again by the next sync; the others are as they were.
    void Touch(size_t i) {
        if (entries_[i].touched) return;
        entries_[i].touched = true;
        touched_.push_back(static_cast<uint32_t>(i));
    }
    void TouchAll();
    // Every collider in the transform's subtree, or only on its own object.
    void TouchColliders(const Transform& t, bool subtree);
    static void TransformUnseen(const Transform& t);
    void SyncEntry(size_t i);
    // Keeps each body's list of its entries (in entry order) up to date.
    void SetBody(size_t i, Rigidbody* body);
    // A box where a sleeping body's support may have changed.
    void SupportChanged(const Bounds& box) {
        if (sleepers_) supportChanges_.push_back(box);
    }
    bool SupportMayHaveChanged(const Rigidbody& rb) const;
    // `made`, when given, is the collider's world shape as of now, made by the caller.
    void RefreshEntry(size_t i, const WorldShape* made = nullptr);
    // Entry e's shape and box as its collider now stands.
    static void MakeShape(Entry& e);
    // Entry i's shape, body or kind changed since the last pair search.
    void Changed(size_t i);
    // Tells the grids of entry i's new box or state, or rebuilds them when many changed.
    void MoveInGrids(size_t i);
    void RebuildGrid();
    void ApplyBodyMoves();
    void IntegrateDynamics();
    // True when its last contact pass pushed nothing: settled_[k] then holds the world shape
    // of the body's k-th collider where settledMade_[k] is set.
    bool Integrate(Rigidbody& rb, float dt);
    // Records the boxes it read in rb's supportProbe_.
    bool IsSupported(Rigidbody& rb, float probe);
    // Brings the active pairs up to date, adding the reports of those that ended, then of
    // those that began, each in key order.
    void FindPairs(std::vector<Report>& out);
    void FindAllPairs(uint64_t before);
    // Only pairs with a changed collider can begin or end: those are tested again, the rest
    // stay as they are.
    void FindPairsAroundChanges(uint64_t before, std::vector<Report>& out);
    void DiffPairs(std::vector<Report>& out);
    Report EndReport(const Pair& p) const { return {false, p.key, p.a, p.b, p.a.raw(), p.b.raw()}; }
    Pair Begin(const Found& found);
    // byHigh_ as active_ now stands.
    void IndexByHigh();
    void EndPairsOf(const Collider* c, std::vector<Report>* out);
    // Drops the pairs of colliders freed without reports (a World or scene torn down): one
    // pass for all of them instead of one each.
    void PurgeFreed();
    void Paired(const Pair& p, int delta);
    void Deliver(std::vector<Report>& reports);
    static void SendTo(Collider& side, Collider& other, bool enter);

    World* world_ = nullptr;
    int components_ = 0;
    uint32_t nextSerial_ = 1;

    std::vector<Entry> entries_;
    size_t holes_ = 0;
    std::vector<Rigidbody*> bodies_;
    size_t bodyHoles_ = 0;
    std::vector<Rigidbody*> dynamic_;  // this step's live dynamic bodies, in order

    // Only what was touched since the last sync is looked at: a collider or body enabled or
    // disabled, a transform moved (its notice), a destroy mark, a collider's own fields.
    std::vector<uint32_t> touched_;
    bool touchAll_ = true;
    uint64_t destroyMarks_ = 0;
    uint64_t pairMarks_ = 0;  // destroy marks as of PostLateUpdate's last walk over the pairs
    // Boxes of static and kinematic solids that changed since the last integration; a body
    // asleep on a support looks at it again only when one of them reaches it.
    std::vector<Bounds> supportChanges_;
    std::vector<Bounds> checkSupport_;
    // Whether a body slept after the last integration: only sleepers read support changes,
    // and a body falls asleep only while being integrated.
    bool sleepers_ = true;

    // Every usable collider; a solid collider only looks for triggers.
    BroadphaseGrid grid_;
    bool gridStale_ = true;  // a rebuild is due: set by a compaction, which renumbers entries
    size_t gridMoves_ = 0;   // boxes moved in the grid since the last sync began
    // When much moved last sync, the sync's walk over every entry asks each transform
    // instead of being told of every move: cheaper once most things move each step.
    bool askTransforms_ = false;
    std::vector<int> scratch_;
    // The step's own sync leaves the shapes of bodies about to be integrated to the
    // integration, which makes them anyway; nothing reads them in between.
    bool stepSync_ = false;
    std::vector<uint32_t> deferred_;
    std::vector<WorldShape> settled_;
    std::vector<uint8_t> settledMade_;
    std::vector<uint32_t> freed_;  // serials of colliders freed while in pairs
    // Two entries unchanged since the last pair search overlap now as they did then, so a
    // search only looks again around the entries listed in changed_.
    uint64_t changeClock_ = 0;
    uint64_t pairsAt_ = 0;
    bool pairsNeedBody_ = true;
    bool renumbered_ = true;  // changed_ may hold stale indices: search everything
    std::vector<uint32_t> changed_;

    bool dirty_ = true;
    int64_t syncFrame_ = -1;
    uint64_t syncStep_ = 0;
    uint64_t steps_ = 0;

    std::vector<Pair> active_;   // sorted by key
    // The keys of active_ with their halves swapped, sorted: where a collider is the higher
    // serial. Made again only when the search around changes needs it.
    std::vector<uint64_t> byHigh_;
    bool byHighStale_ = true;
    // One overlap of this step: its key and the entries of its lower and higher serial.
    struct Found {
        uint64_t key;
        uint32_t a, b;
        static Found Of(const Entry& e, const Entry& f, size_t i, size_t j) {
            const bool eFirst = e.serial < f.serial;
            const uint64_t lo = eFirst ? e.serial : f.serial, hi = eFirst ? f.serial : e.serial;
            return {lo << 32 | hi, static_cast<uint32_t>(eFirst ? i : j), static_cast<uint32_t>(eFirst ? j : i)};
        }
    };
    std::vector<Found> current_;  // this step's overlaps, sorted by key
    std::vector<uint64_t> oldKeys_;  // active pairs with a changed collider
    std::vector<Pair> next_;
    std::vector<Report> enters_;
    std::vector<Report> pending_;
    std::vector<Report> reports_;
    std::vector<const Collider*> goneScratch_;  // kept for its memory
};

}  // namespace engine
