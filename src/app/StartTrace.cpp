/*
 * Times a start against a clock value captured during static initialisation and prints each step
 * to stderr when an environment variable asks for it.
 */
#include "app/StartTrace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace app {

namespace {
// Near enough to the process start: static objects are made before main runs.
const auto kProcessStart = std::chrono::steady_clock::now();

bool Tracing() {
    // Evaluated once, on the first call; unset, empty and exactly "0" mean off.
    static const bool on = [] {
        const char* v = std::getenv("FORECOURT_START_TRACE");
        return v && *v && std::string(v) != "0";
    }();
    return on;
}
}  // namespace

double SinceProcessStartMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProcessStart).count();
}

long PeakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    // No readable status file, or no VmHWM line in it, gives -1.
    return -1;
}

void StartMark(const char* step) {
    if (Tracing()) std::fprintf(stderr, "start %8.1f ms %7ld KB  %s\n", SinceProcessStartMs(), PeakKb(), step);
}

}  // namespace app
