#pragma once
#include <cstddef>
#include "platform/core/Function.h"

namespace engine {

// Every SDK answer goes through here so that it reaches the game between frames and
// never inside the call that asked for it. With a World the call is posted to it;
// without one (tools, some tests) it waits in a queue that Pump drains.
class SdkCallbacks {
public:
    static void Post(Function<void()> fn);
    // Runs the queued calls, including any they queue; returns how many ran.
    static size_t Pump();
    static size_t pending();
    static void Clear();
};

}  // namespace engine
