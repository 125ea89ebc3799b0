#pragma once
// Timing for programs that set two ways of doing one job side by side in one run.
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

template <class F>
double MicrosPerCall(F&& call, int calls) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) call();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / calls;
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace bench
