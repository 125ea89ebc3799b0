#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace app {

int FrameStats::BucketOf(double ms) {
    if (!(ms > kSmallestMs)) return 0;  // NaN too
    const double i = std::floor(std::log(ms / kSmallestMs) / std::log(kGrowth));
    return static_cast<int>(std::min(i, static_cast<double>(kBuckets - 1)));
}

void FrameStats::Add(double ms) {
    if (std::isnan(ms)) return;
    ms = std::max(ms, 0.0);
    min_ = count_ == 0 ? ms : std::min(min_, ms);
    max_ = count_ == 0 ? ms : std::max(max_, ms);
    sum_ += ms;
    ++count_;
    ++buckets_[static_cast<size_t>(BucketOf(ms))];
}

double FrameStats::AtRank(int64_t rank) const {
    int64_t seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += static_cast<int64_t>(buckets_[static_cast<size_t>(i)]);
        if (seen > rank) {
            // The bucket's geometric middle is at most half a bucket (1 %) from any sample in it;
            // the exact extremes tighten the first and last bucket.
            const double mid = kSmallestMs * std::pow(kGrowth, i + 0.5);
            return std::clamp(mid, min_, max_);
        }
    }
    return max_;
}

engine::Json FrameStats::ToJson() const {
    engine::Json j = engine::Json::object();
    if (count_ == 0) return j;
    auto pct = [&](double p) { return AtRank(static_cast<int64_t>(p * static_cast<double>(count_ - 1) + 0.5)); };
    j["mean"] = sum_ / static_cast<double>(count_);
    j["p50"] = pct(0.50);
    j["p99"] = pct(0.99);
    j["max"] = max_;
    return j;
}

}  // namespace app
