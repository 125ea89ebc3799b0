/*
 * Turns the first end signal into a flag that the run loops poll, and gives a second one its
 * default action.
 */
#include "app/EndSignals.h"

#include <atomic>
#include <csignal>

namespace app {

namespace {

std::atomic<bool> signalled{false};

void OnSignal(int sig) {
    if (signalled.exchange(true)) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
    }
}

}  // namespace

void CatchEndSignals() {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, OnSignal);
}

bool EndSignalled() { return signalled; }

}  // namespace app
