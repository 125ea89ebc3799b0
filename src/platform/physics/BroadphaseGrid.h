#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Bounds.h"

namespace engine {

// Uniform grid over x and z (the game is seen from above), hashed into a table sized to the
// number of boxes and rebuilt from scratch with a counting sort: linear in the boxes, no
// per-cell allocations, and the same contents for the same input. Between rebuilds, boxes
// that move within their cells are updated in place, and those that change cells (or join)
// leave them for a short list every query also reads, so a step in which a few things move
// costs those few, not a rebuild.
//
// Each bucket keeps copies of its boxes, triggers first, then fixed solids, then moving ones,
// so that walking the pairs of a bucket reads one short run of memory and never looks at two
// solid boxes together, and a query for what can hold a body up skips the rest.
class BroadphaseGrid {
public:
    // A moving solid (a dynamic body's) meets triggers like any solid but holds nothing up.
    enum Kind : uint8_t { kOut = 0, kSolid = 1, kTrigger = 2, kMoving = 3 };
    enum class Filter : uint8_t { kAll, kTriggers, kFixedSolids };
    float cellSize = 4.0f;

    // Box `index` is `box` at the next Build (index-aligned with the caller's table).
    void Resize(size_t n);
    void Put(size_t index, const Bounds& box, Kind kind);
    void Build();
    // Indices of boxes overlapping `query` (faces touching count), each once, unordered.
    void Query(const Bounds& query, std::vector<int>& out, Filter filter = Filter::kAll);
    // Box `index` (new, or one from the last Build) is now `box`, or gone when kOut.
    void Move(int index, const Bounds& box, Kind kind);
    // Boxes that left their cells since the Build (a box moving within its cells does not).
    size_t movedCount() const { return moved_[0].index.size() + moved_[1].index.size(); }

    // Calls fn(i, j) once for every two touching boxes of which at least one is a trigger.
    // Only right after a Build: moved boxes are not in their cells.
    template <class F>
    void ForEachPair(F&& fn) const;

private:
    struct CellRange {
        int x0, z0, x1, z1;
        long long count() const { return static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1); }
    };
    struct Box {
        float lo[3], hi[3];
        bool Touches(const Box& o) const {
            return lo[0] <= o.hi[0] && hi[0] >= o.lo[0] && lo[2] <= o.hi[2] && hi[2] >= o.lo[2] && lo[1] <= o.hi[1] &&
                   hi[1] >= o.lo[1];
        }
    };
    struct Item {
        Box box;
        int index;
    };
    static Box BoxOf(const Bounds& b);
    int Cell(float v) const {
        float c = v * inv_;
        // Far-away or broken values share the outermost cells instead of overflowing.
        if (!(c > -1e6f)) c = -1e6f;
        if (c > 1e6f) c = 1e6f;
        // floor, without the library call: exact for these magnitudes.
        const int i = static_cast<int>(c);
        return i - (c < static_cast<float>(i) ? 1 : 0);
    }
    CellRange RangeOf(const Box& b) const { return {Cell(b.lo[0]), Cell(b.lo[2]), Cell(b.hi[0]), Cell(b.hi[2])}; }
    uint32_t Bucket(int cx, int cz) const {
        const uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
        return (h ^ (h >> 15)) & mask_;
    }
    // The one bucket that reports a pair: the cell holding the low corner of their overlap,
    // which both boxes cover.
    uint32_t HomeOf(const Box& a, const Box& b) const {
        return Bucket(Cell(std::max(a.lo[0], b.lo[0])), Cell(std::max(a.lo[2], b.lo[2])));
    }
    static bool Wanted(uint8_t kind, Filter filter) {
        if (kind == kOut) return false;
        if (filter == Filter::kTriggers) return kind == kTrigger;
        return filter == Filter::kAll || kind == kSolid;
    }
    void Consider(int index, const Box& query, Filter filter, std::vector<int>& out);

    std::vector<Box> boxes_;
    std::vector<uint8_t> kind_;
    std::vector<uint8_t> big_;       // in oversized_
    std::vector<uint32_t> start_;    // bucket -> first item; one extra at the end
    std::vector<uint32_t> solids_;   // bucket -> first solid item
    std::vector<uint32_t> moving_;   // bucket -> first moving solid item
    std::vector<Item> items_;
    std::vector<uint64_t> placed_;   // (bucket, index) of the Build, each box's together
    std::vector<uint32_t> placedAt_; // where in items_ each of placed_ went
    std::vector<uint32_t> firstPlaced_, placedCount_;  // box -> its run in placed_
    std::vector<uint32_t> cursor_;
    std::vector<int> oversized_;     // boxes covering too many cells, checked by every query
    // Boxes out of their cells since the Build, checked by every query that wants their
    // kind: triggers, then the rest (solids looking for triggers skip those). Their copies in
    // the buckets are blanked, so a bucket walk never meets them.
    struct MovedList {
        std::vector<int> index;
        std::vector<Box> box;  // in the same order, for a quick walk
    };
    MovedList moved_[2];
    static int ListOf(uint8_t kind) { return kind == kTrigger ? 0 : 1; }
    std::vector<uint32_t> movedAt_;  // box -> its place in its list, while it is there
    std::vector<uint8_t> inMoved_;   // box -> 1 + its list, or 0
    std::vector<uint32_t> mark_;
    uint32_t stamp_ = 0;
    std::vector<uint32_t> bucketSeen_;  // bucket -> stamp of the last box the Build filed there
    uint32_t bucketStamp_ = 0;
    uint32_t mask_ = 0;
    float inv_ = 0.25f;
};

template <class F>
void BroadphaseGrid::ForEachPair(F&& fn) const {
    const uint32_t buckets = mask_ + 1;
    if (start_.size() != buckets + 1) return;
    for (uint32_t b = 0; b < buckets; ++b) {
        const uint32_t s = start_[b], t = solids_[b], e = start_[b + 1];
        for (uint32_t i = s; i < t; ++i) {
            const Item& x = items_[i];
            for (uint32_t j = i + 1; j < e; ++j) {
                const Item& y = items_[j];
                if (x.box.Touches(y.box) && HomeOf(x.box, y.box) == b) fn(x.index, y.index);
            }
        }
    }
    // Oversized boxes are in no bucket: each meets every other box here, once.
    for (int o : oversized_) {
        const Box& ob = boxes_[static_cast<size_t>(o)];
        const bool trigger = kind_[static_cast<size_t>(o)] == kTrigger;
        for (size_t j = 0; j < boxes_.size(); ++j) {
            const uint8_t k = kind_[j];
            if (k == kOut || static_cast<int>(j) == o || (!trigger && k != kTrigger)) continue;
            if (!boxes_[j].Touches(ob)) continue;
            // Two oversized boxes meet when the lower index is the one walking.
            if (static_cast<int>(j) < o && big_[j]) continue;
            fn(o, static_cast<int>(j));
        }
    }
}

}  // namespace engine
