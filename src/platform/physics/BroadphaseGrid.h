#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Bounds.h"

namespace engine {

// Uniform grid over x and z (the game is seen from above), hashed into a table sized to the
// number of boxes and rebuilt from scratch with a counting sort: linear in the boxes, no
// per-cell allocations, and the same contents for the same input. Between rebuilds, boxes
// that move (or join) leave their cells for a short list every query also reads, so a step
// in which a few things move costs those few, not a rebuild.
class BroadphaseGrid {
public:
    float cellSize = 4.0f;

    // Boxes are index-aligned with the caller's table; invalid ones are left out.
    void Build(const std::vector<Bounds>& boxes, const std::vector<uint8_t>& valid);
    // Indices of boxes overlapping `query` (faces touching count), each once, unordered.
    void Query(const Bounds& query, std::vector<int>& out);
    // Box `index` (new, or one from the last Build) is now `box`, or gone when not valid.
    void Move(int index, const Bounds& box, bool valid);
    size_t movedCount() const { return moved_.size(); }

private:
    struct CellRange {
        int x0, z0, x1, z1;
        long long count() const { return static_cast<long long>(x1 - x0 + 1) * (z1 - z0 + 1); }
    };
    struct Box {
        float lo[3], hi[3];
        bool Touches(const Box& o) const {
            return lo[0] <= o.hi[0] && hi[0] >= o.lo[0] && lo[1] <= o.hi[1] && hi[1] >= o.lo[1] && lo[2] <= o.hi[2] &&
                   hi[2] >= o.lo[2];
        }
    };
    static Box BoxOf(const Bounds& b);
    CellRange RangeOf(const Box& b) const;
    uint32_t Bucket(int cx, int cz) const;
    void Consider(int index, const Box& query, std::vector<int>& out);

    std::vector<Box> boxes_;
    std::vector<CellRange> ranges_;
    std::vector<uint8_t> valid_;
    std::vector<uint32_t> start_;  // bucket -> first item; one extra at the end
    std::vector<int> items_;
    std::vector<uint32_t> cursor_;
    std::vector<int> oversized_;   // boxes covering too many cells, checked by every query
    std::vector<int> moved_;       // boxes out of their cells since the Build, ditto
    std::vector<uint8_t> inMoved_;
    std::vector<uint32_t> mark_;
    uint32_t stamp_ = 0;
    uint32_t mask_ = 0;
};

}  // namespace engine
