#pragma once
#include <string>

namespace engine {

// The analytics service: initialise once, then design events (tagged "analytics").
// Events sent before Initialize are dropped, as the service would.
class Analytics {
public:
    static void Initialize();
    static bool IsInitialized();
    // False when dropped.
    static bool NewDesignEvent(const std::string& eventId);
    static bool NewDesignEvent(const std::string& eventId, float value);
};

}  // namespace engine
