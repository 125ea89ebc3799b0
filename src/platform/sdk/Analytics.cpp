/*
 * Sends design events to the shared analytics log, but only once the session is marked
 * initialized.
 */
#include "platform/sdk/Analytics.h"

#include "platform/sdk/Sdk.h"

namespace engine {

namespace {
bool Send(const std::string& eventId, const Json& parameters) {
    if (!Sdk::session().analyticsInitialized) return false;
    Sdk::analytics().Append("analytics", eventId, parameters);
    return true;
}
}  // namespace

void Analytics::Initialize() { Sdk::session().analyticsInitialized = true; }

bool Analytics::IsInitialized() { return Sdk::session().analyticsInitialized; }

bool Analytics::NewDesignEvent(const std::string& eventId) { return Send(eventId, {{"category", "design"}}); }

bool Analytics::NewDesignEvent(const std::string& eventId, float value) {
    // The braced pairs build a JSON object: a value of 2.5 gives {"category": "design", "value":
    // 2.5}.
    return Send(eventId, {{"category", "design"}, {"value", value}});
}

}  // namespace engine
