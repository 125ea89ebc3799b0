#pragma once
#include <array>
#include <cstdint>

#include "platform/reflect/Json.h"

namespace app {

// Per-frame CPU times in milliseconds, summarised as mean, p50, p99 and max, in the same
// few kilobytes however long the game runs. The mean and max are exact; the percentiles come
// from buckets each 2 % wider than the last, so they are within 1 % of the exact figure
// (within 1 µs below a microsecond, and clamped to 100 s above it).
class FrameStats {
public:
    void Add(double ms);
    int64_t count() const { return count_; }
    // {} before the first frame.
    engine::Json ToJson() const;

    static constexpr double kSmallestMs = 1e-3;
    static constexpr double kLargestMs = 1e5;
    static constexpr double kGrowth = 1.02;

private:
    // ln(kLargestMs / kSmallestMs) / ln(kGrowth), rounded up.
    static constexpr int kBuckets = 931;
    static int BucketOf(double ms);
    // The sample at rank `rank` (0-based, ascending), to the buckets' precision.
    double AtRank(int64_t rank) const;

    std::array<uint64_t, kBuckets> buckets_{};
    int64_t count_ = 0;
    double sum_ = 0.0;
    double min_ = 0.0;
    double max_ = 0.0;
};

}  // namespace app
