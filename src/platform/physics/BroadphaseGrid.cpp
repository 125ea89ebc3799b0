/*
 * Finds the boxes that touch a query box, using a hash of grid cells in x and z. Resize and Put
 * fill the box table, and Build then files each box into buckets, with those spanning too many
 * cells kept in a separate list. Move updates a box between builds: in place while its cells and
 * kind stay the same, otherwise through one of two moved lists that Query scans in full. Build
 * empties those lists again, so queries grow slower as more boxes leave their cells. Query returns
 * nothing before the first Build.
 */
#include "platform/physics/BroadphaseGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/ReserveAhead.h"

namespace engine {

namespace {
// A box over 8 by 8 cells, 64 in all, is still filed; one over 9 by 8, 72, goes to oversized_ and
// is tested by each query.
constexpr long long kMaxCellsPerBox = 64;
constexpr long long kMaxCellsPerQuery = 1024;
}  // namespace

BroadphaseGrid::Box BroadphaseGrid::BoxOf(const Bounds& b) {
    const Vector3 lo = b.min(), hi = b.max();
    return {{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}};
}

void BroadphaseGrid::Resize(size_t n) {
    boxes_.resize(n);
    kind_.resize(n);
}

void BroadphaseGrid::Put(size_t index, const Bounds& box, Kind kind) {
    boxes_[index] = BoxOf(box);
    kind_[index] = kind;
}

void BroadphaseGrid::Build() {
    const size_t n = boxes_.size();
    inv_ = 1.0f / cellSize;
    size_t members = 0, moving = 0;
    for (size_t i = 0; i < n; ++i) {
        members += kind_[i] != kOut ? 1 : 0;
        moving += kind_[i] == kMoving ? 1 : 0;
    }
    // A power of two, so that mask_ can stand in for a modulo, and at least twice the filed boxes:
    // 100 members give 256 buckets.
    uint32_t buckets = 64;
    while (buckets < 2 * members) buckets <<= 1;
    mask_ = buckets - 1;
    ReserveAhead(n, movedAt_, inMoved_, big_, firstPlaced_, placedCount_, mark_);
    ReserveAhead(buckets + 1, start_, cursor_);
    start_.assign(buckets + 1, 0);
    // Old stamps stay usable while the bucket count is the same, because bucketStamp_ keeps
    // counting up across builds.
    if (bucketSeen_.size() != buckets) {
        bucketSeen_.assign(buckets, 0);
        bucketStamp_ = 0;
    }
    oversized_.clear();
    for (MovedList& list : moved_) {
        list.index.clear();
        list.box.clear();
    }
    movedAt_.resize(n);
    inMoved_.assign(n, 0);
    big_.assign(n, 0);
    firstPlaced_.resize(n);
    placedCount_.assign(n, 0);
    if (mark_.size() < n) mark_.resize(n, 0);

    // By kind, so that every bucket lists its triggers, then its fixed and moving solids.
    placed_.clear();
    size_t triggerItems = 0, fixedItems = 0;
    for (const uint8_t pass : {kTrigger, kSolid, kMoving}) {
        for (size_t i = 0; i < (pass == kMoving && moving == 0 ? 0 : n); ++i) {
            if (kind_[i] != pass) continue;
            const CellRange r = RangeOf(boxes_[i]);
            if (r.count() > kMaxCellsPerBox) {
                oversized_.push_back(static_cast<int>(i));
                big_[i] = 1;
                continue;
            }
            const size_t first = placed_.size();
            firstPlaced_[i] = static_cast<uint32_t>(first);
            if (r.x0 == r.x1 && r.z0 == r.z1) {
                const uint32_t b = Bucket(r.x0, r.z0);
                // Bucket in the high 32 bits, box index in the low 32; place() takes them apart
                // again.
                placed_.push_back(static_cast<uint64_t>(b) << 32 | i);
                // Counted one slot ahead, so that the running sum below turns counts into start
                // offsets.
                ++start_[b + 1];
                placedCount_[i] = 1;
                continue;
            }
            // Once per bucket, even when two of its cells share one: a bucket's stamp says
            // whether this box is in it already.
            if (++bucketStamp_ == 0) {
                std::fill(bucketSeen_.begin(), bucketSeen_.end(), 0);
                bucketStamp_ = 1;
            }
            for (int x = r.x0; x <= r.x1; ++x)
                for (int z = r.z0; z <= r.z1; ++z) {
                    const uint32_t b = Bucket(x, z);
                    if (bucketSeen_[b] == bucketStamp_) continue;
                    bucketSeen_[b] = bucketStamp_;
                    placed_.push_back(static_cast<uint64_t>(b) << 32 | i);
                    ++start_[b + 1];
                }
            placedCount_[i] = static_cast<uint32_t>(placed_.size() - first);
        }
        if (pass == kTrigger) triggerItems = placed_.size();
        if (pass == kSolid) fixedItems = placed_.size();
    }
    // Counts of 2, 0 and 3 become starts 0, 2, 2, 5: bucket b owns the items from start_[b] up to
    // start_[b + 1].
    for (uint32_t b = 0; b < buckets; ++b) start_[b + 1] += start_[b];
    ReserveAhead(placed_.size(), items_, placedAt_);
    items_.resize(start_[buckets]);
    cursor_.assign(start_.begin(), start_.end() - 1);
    placedAt_.resize(placed_.size());
    auto place = [&](size_t k) {
        const uint32_t b = static_cast<uint32_t>(placed_[k] >> 32);
        const uint32_t i = static_cast<uint32_t>(placed_[k]);
        // Remembers where each copy ended up, so Move can reach a box's copies without searching
        // its buckets.
        placedAt_[k] = cursor_[b];
        items_[cursor_[b]++] = {boxes_[i], static_cast<int>(i)};
    };
    for (size_t k = 0; k < triggerItems; ++k) place(k);
    // With the triggers placed, each cursor stands where its bucket's solids begin. The copy taken
    // after the fixed solids marks the moving ones in the same way, which lets Query pick kinds by
    // range alone.
    solids_ = cursor_;
    for (size_t k = triggerItems; k < fixedItems; ++k) place(k);
    moving_ = cursor_;
    for (size_t k = fixedItems; k < placed_.size(); ++k) place(k);
}

void BroadphaseGrid::Move(int index, const Bounds& box, Kind kind) {
    const size_t i = static_cast<size_t>(index);
    if (i >= boxes_.size()) {
        boxes_.resize(i + 1);
        kind_.resize(i + 1, kOut);
        big_.resize(i + 1, 0);
        inMoved_.resize(i + 1, 0);
        mark_.resize(i + 1, 0);
        firstPlaced_.resize(i + 1, 0);
        placedCount_.resize(i + 1, 0);
        movedAt_.resize(i + 1, 0);
    }
    const Box now = BoxOf(box);
    // Still in the same cells as a filed box of the same kind: its copies are updated where
    // they are, and no query has to look at it separately.
    if (!inMoved_[i] && !big_[i] && kind == kind_[i] && kind != kOut && !start_.empty()) {
        const CellRange was = RangeOf(boxes_[i]), r = RangeOf(now);
        if (r.x0 == was.x0 && r.z0 == was.z0 && r.x1 == was.x1 && r.z1 == was.z1) {
            // The copies are where the Build put them.
            const uint32_t first = firstPlaced_[i], end = first + placedCount_[i];
            for (uint32_t k = first; k < end; ++k) items_[placedAt_[k]].box = now;
            boxes_[i] = now;
            return;
        }
    }
    boxes_[i] = now;
    kind_[i] = kind;
    const int to = ListOf(kind);
    // inMoved_ holds 0 for a box in neither list, otherwise the list number plus one.
    if (inMoved_[i] == 1 + to) {
        moved_[to].box[movedAt_[i]] = now;
        return;
    }
    if (inMoved_[i]) {
        // Out of the other list: its last box takes the place.
        MovedList& from = moved_[inMoved_[i] - 1];
        const uint32_t at = movedAt_[i];
        from.index[at] = from.index.back();
        from.box[at] = from.box.back();
        // The box that filled the gap must learn its new place before the last entry is popped. If
        // the moved box was itself the last, its own entry is set again below.
        movedAt_[static_cast<size_t>(from.index[at])] = at;
        from.index.pop_back();
        from.box.pop_back();
    } else {
        // A box no comparison touches, not even an endless query.
        constexpr float nan = std::numeric_limits<float>::quiet_NaN();
        // An oversized box has no filed copies, so this loop does nothing for it; Query skips it
        // in oversized_ by looking at inMoved_.
        const uint32_t first = firstPlaced_[i], end = first + placedCount_[i];
        for (uint32_t k = first; k < end; ++k) items_[placedAt_[k]].box = {{nan, nan, nan}, {nan, nan, nan}};
    }
    inMoved_[i] = static_cast<uint8_t>(1 + to);
    movedAt_[i] = static_cast<uint32_t>(moved_[to].index.size());
    moved_[to].index.push_back(index);
    moved_[to].box.push_back(now);
}

void BroadphaseGrid::Consider(int index, const Box& query, Filter filter, std::vector<int>& out) {
    if (mark_[index] == stamp_) return;
    mark_[index] = stamp_;
    if (Wanted(kind_[index], filter) && boxes_[index].Touches(query)) out.push_back(index);
}

void BroadphaseGrid::Query(const Bounds& bounds, std::vector<int>& out, Filter filter) {
    out.clear();
    if (boxes_.empty() || start_.empty()) return;
    // A new stamp makes all earlier marks stale without clearing them. On wrapping to 0 the marks
    // are really wiped, so that very old ones cannot match.
    if (++stamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0);
        stamp_ = 1;
    }
    const Box query = BoxOf(bounds);
    const CellRange r = RangeOf(query);
    // Past 1024 cells, going through the whole box table replaces the walk over buckets. The table
    // has the current boxes, moved ones included, so the function can return at once.
    if (r.count() > kMaxCellsPerQuery) {
        for (size_t i = 0; i < boxes_.size(); ++i) Consider(static_cast<int>(i), query, filter, out);
        return;
    }
    auto walk = [&](uint32_t b, bool once) {
        // A bucket runs triggers, fixed solids, moving solids, divided at solids_[b] and
        // moving_[b], so the filter sets just the two ends of the range.
        const uint32_t begin = filter == Filter::kFixedSolids ? solids_[b] : start_[b];
        const uint32_t end = filter == Filter::kAll ? start_[b + 1] : filter == Filter::kTriggers ? solids_[b] : moving_[b];
        for (uint32_t k = begin; k < end; ++k) {
            // The bucket's own copy answers most misses without touching the box table.
            const Item& item = items_[k];
            if (!item.box.Touches(query)) continue;
            if (!once) {
                const size_t i = static_cast<size_t>(item.index);
                if (mark_[i] == stamp_) continue;
                mark_[i] = stamp_;
            }
            out.push_back(item.index);
        }
    };
    // A bucket holds a box once: a query of one cell needs no marks.
    if (r.x0 == r.x1 && r.z0 == r.z1) {
        walk(Bucket(r.x0, r.z0), true);
    } else {
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z) walk(Bucket(x, z), false);
    }
    for (int i : oversized_)
        if (!inMoved_[static_cast<size_t>(i)]) Consider(i, query, filter, out);
    // Each moved box is in one list once and in no bucket walk above: no marks needed.
    if (filter != Filter::kFixedSolids) {
        const MovedList& list = moved_[0];
        for (size_t k = 0; k < list.index.size(); ++k)
            if (list.box[k].Touches(query)) out.push_back(list.index[k]);
    }
    if (filter != Filter::kTriggers) {
        const MovedList& list = moved_[1];
        for (size_t k = 0; k < list.index.size(); ++k)
            if (list.box[k].Touches(query) && Wanted(kind_[static_cast<size_t>(list.index[k])], filter))
                out.push_back(list.index[k]);
    }
}

}  // namespace engine
