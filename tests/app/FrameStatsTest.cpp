/*
 * Feeds the same frame times to FrameStats and to a plain sort, then compares the mean, median,
 * 99th percentile and maximum that each reports. The samples cover a steady rate with stalls, a
 * wide spread and a constant, and the fixed seed repeats them on each run. With no samples the
 * report must be an empty JSON object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <type_traits>
#include <vector>

#include "app/FrameStats.h"

namespace app {
namespace {

// However long the game runs, the figures live in the object itself: nothing behind a pointer.
static_assert(std::is_trivially_copyable_v<FrameStats>);

// The figures from every sample kept and sorted: what the buckets must agree with.
engine::Json Exact(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    // Takes the sample nearest to rank p * (n - 1), without interpolating: for 7000 samples p99 is
    // index 6929. ms must not be empty.
    auto pct = [&](double p) { return ms[static_cast<size_t>(p * static_cast<double>(ms.size() - 1) + 0.5)]; };
    return {{"mean", sum / static_cast<double>(ms.size())}, {"p50", pct(0.5)}, {"p99", pct(0.99)}, {"max", ms.back()}};
}

TEST(FrameStatsTest, FiguresAgreeWithTheSortedSamplesToOnePercent) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> jitter(-0.8, 0.8);
    std::uniform_real_distribution<double> exponent(-2.0, 3.7);
    struct Case {
        const char* label;
        std::vector<double> ms;
    };
    std::vector<Case> cases(3);
    cases[0].label = "60 Hz with a stall every 70 frames";
    // 100 of the 7000 samples are stalls; sorted, they fill indexes 6900 to 6999, so p99 falls
    // among them and p50 does not.
    for (int i = 0; i < 7000; ++i) cases[0].ms.push_back(i % 70 == 0 ? 120.0 + i % 13 : 16.6 + jitter(rng));
    cases[1].label = "spread over six decades";
    for (int i = 0; i < 5000; ++i) cases[1].ms.push_back(std::pow(10.0, exponent(rng)));
    cases[2].label = "one value";
    cases[2].ms.assign(300, 0.25);
    for (const Case& c : cases) {
        FrameStats stats;
        for (double v : c.ms) stats.Add(v);
        const engine::Json got = stats.ToJson(), want = Exact(c.ms);
        // Far tighter than the percentile bound: a mean worked out from bucket values would not
        // pass.
        EXPECT_NEAR(got["mean"].get<double>(), want["mean"].get<double>(), 1e-12 * want["mean"].get<double>()) << c.label;
        EXPECT_DOUBLE_EQ(got["max"].get<double>(), want["max"].get<double>()) << c.label;
        for (const char* p : {"p50", "p99"})
            EXPECT_NEAR(got[p].get<double>(), want[p].get<double>(), 0.01 * want[p].get<double>()) << c.label << " " << p;
    }
    EXPECT_EQ(FrameStats().ToJson(), engine::Json::object()) << "no frames, no figures";
}

}  // namespace
}  // namespace app
