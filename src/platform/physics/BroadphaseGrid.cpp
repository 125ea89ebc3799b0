#include "platform/physics/BroadphaseGrid.h"

#include <cmath>

namespace engine {

namespace {
constexpr long long kMaxCellsPerBox = 64;
constexpr long long kMaxCellsPerQuery = 1024;

int CellOf(float v, float inv) {
    float c = v * inv;
    // Far-away or broken values share the outermost cells instead of overflowing.
    if (!(c > -1e6f)) c = -1e6f;
    if (c > 1e6f) c = 1e6f;
    // floor, without the library call: exact for these magnitudes.
    const int i = static_cast<int>(c);
    return i - (c < static_cast<float>(i) ? 1 : 0);
}
}  // namespace

BroadphaseGrid::Box BroadphaseGrid::BoxOf(const Bounds& b) {
    const Vector3 lo = b.min(), hi = b.max();
    return {{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}};
}

BroadphaseGrid::CellRange BroadphaseGrid::RangeOf(const Box& b) const {
    const float inv = 1.0f / cellSize;
    return {CellOf(b.lo[0], inv), CellOf(b.lo[2], inv), CellOf(b.hi[0], inv), CellOf(b.hi[2], inv)};
}

uint32_t BroadphaseGrid::Bucket(int cx, int cz) const {
    uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
    return (h ^ (h >> 15)) & mask_;
}

void BroadphaseGrid::Build(const std::vector<Bounds>& boxes, const std::vector<uint8_t>& valid) {
    const size_t n = boxes.size();
    boxes_.resize(n);
    ranges_.resize(n);
    valid_ = valid;
    for (size_t i = 0; i < n; ++i) {
        if (!valid[i]) continue;
        boxes_[i] = BoxOf(boxes[i]);
        ranges_[i] = RangeOf(boxes_[i]);
    }
    size_t members = 0;
    for (size_t i = 0; i < n; ++i) members += valid[i] ? 1 : 0;
    uint32_t buckets = 64;
    while (buckets < 2 * members) buckets <<= 1;
    mask_ = buckets - 1;
    start_.assign(buckets + 1, 0);
    oversized_.clear();
    moved_.clear();
    inMoved_.assign(n, 0);
    if (mark_.size() < n) mark_.resize(n, 0);

    auto forCells = [&](const CellRange& r, auto&& fn) {
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z) fn(Bucket(x, z));
    };
    for (size_t i = 0; i < n; ++i) {
        if (!valid[i]) continue;
        const CellRange& r = ranges_[i];
        if (r.count() > kMaxCellsPerBox) continue;
        forCells(r, [&](uint32_t b) { ++start_[b + 1]; });
    }
    for (uint32_t b = 0; b < buckets; ++b) start_[b + 1] += start_[b];
    items_.resize(start_[buckets]);
    cursor_.assign(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        if (!valid[i]) continue;
        const CellRange& r = ranges_[i];
        if (r.count() > kMaxCellsPerBox) {
            oversized_.push_back(static_cast<int>(i));
            continue;
        }
        forCells(r, [&](uint32_t b) { items_[cursor_[b]++] = static_cast<int>(i); });
    }
}

void BroadphaseGrid::Move(int index, const Bounds& box, bool valid) {
    const size_t i = static_cast<size_t>(index);
    if (i >= boxes_.size()) {
        boxes_.resize(i + 1);
        ranges_.resize(i + 1);
        valid_.resize(i + 1, 0);
        inMoved_.resize(i + 1, 0);
        mark_.resize(i + 1, 0);
    }
    boxes_[i] = BoxOf(box);
    valid_[i] = valid ? 1 : 0;
    if (!inMoved_[i]) {
        inMoved_[i] = 1;
        moved_.push_back(index);
    }
}

void BroadphaseGrid::Consider(int index, const Box& query, std::vector<int>& out) {
    if (mark_[index] == stamp_) return;
    mark_[index] = stamp_;
    if (valid_[index] && boxes_[index].Touches(query)) out.push_back(index);
}

void BroadphaseGrid::Query(const Bounds& bounds, std::vector<int>& out) {
    out.clear();
    if (boxes_.empty()) return;
    if (++stamp_ == 0) {
        std::fill(mark_.begin(), mark_.end(), 0);
        stamp_ = 1;
    }
    const Box query = BoxOf(bounds);
    const CellRange r = RangeOf(query);
    if (r.count() > kMaxCellsPerQuery) {
        for (size_t i = 0; i < boxes_.size(); ++i) Consider(static_cast<int>(i), query, out);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) {
            const uint32_t b = Bucket(x, z);
            for (uint32_t k = start_[b]; k < start_[b + 1]; ++k)
                if (!inMoved_[static_cast<size_t>(items_[k])]) Consider(items_[k], query, out);
        }
    for (int i : oversized_)
        if (!inMoved_[static_cast<size_t>(i)]) Consider(i, query, out);
    for (int i : moved_) Consider(i, query, out);
}

}  // namespace engine
