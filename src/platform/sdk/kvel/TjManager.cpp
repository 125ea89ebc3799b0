/*
 * Writes the game's events to the shared analytics log under the "kvel" tag. Events with a map or
 * level fields are built as Json and go through Send, while those with no attribute or a single
 * one go straight to AppendTexts.
 */
#include "platform/sdk/kvel/TjManager.h"

#include "platform/sdk/Sdk.h"

namespace engine::Kvel {

namespace {
void Send(const std::string& name, const Json& parameters) { Sdk::analytics().Append("kvel", name, parameters); }
}  // namespace

void TjManager::TJCustomEvent(const std::string& eventId) { Sdk::analytics().AppendTexts("kvel", eventId, {}); }

void TjManager::TJCustomEvent(const std::string& eventId, const std::string& key, const std::string& value) {
    Sdk::analytics().AppendTexts("kvel", eventId, {{key, value}});
}

// Each attribute becomes a text member of one object; an empty map sends an empty object.
void TjManager::TJCustomEvent(const std::string& eventId, const std::map<std::string, std::string>& attributes) {
    Json parameters = Json::object();
    for (const auto& [key, value] : attributes) parameters[key] = value;
    Send(eventId, parameters);
}

void TjManager::StartLevel(const std::string& level) { Send("level_start", {{"level", level}}); }

void TjManager::FailLevel(const std::string& level, const std::string& reason) {
    Send("level_fail", {{"level", level}, {"reason", reason}});
}

void TjManager::FinishLevel(const std::string& level, const std::string& reason) {
    Send("level_finish", {{"level", level}, {"reason", reason}});
}

}  // namespace engine::Kvel
