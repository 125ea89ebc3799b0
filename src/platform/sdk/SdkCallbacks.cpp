/*
 * Sends a call to the running World or, without one, to a static queue, which is all that Pump,
 * pending and Clear work on.
 */
#include "platform/sdk/SdkCallbacks.h"

#include <vector>

#include "platform/core/World.h"

namespace engine {

namespace {
std::vector<Function<void()>>& Queue() {
    static std::vector<Function<void()>> queue;
    return queue;
}
}  // namespace

void SdkCallbacks::Post(Function<void()> fn) {
    if (!fn) return;
    if (World* world = World::instance()) {
        world->Post(std::move(fn));
        return;
    }
    Queue().push_back(std::move(fn));
}

size_t SdkCallbacks::Pump() {
    size_t ran = 0;
    while (!Queue().empty()) {
        // Swapped out first, as a call may post more and grow the queue during the loop.
        std::vector<Function<void()>> calls;
        calls.swap(Queue());
        for (auto& fn : calls) fn();
        ran += calls.size();
    }
    return ran;
}

size_t SdkCallbacks::pending() { return Queue().size(); }

void SdkCallbacks::Clear() { Queue().clear(); }

}  // namespace engine
