#pragma once
#include <map>
#include <string>

namespace engine::Kvel {

// The channel SDK's analytics; events go to the analytics log tagged "kvel".
class TjManager {
public:
    static void TJCustomEvent(const std::string& eventId);
    static void TJCustomEvent(const std::string& eventId, const std::map<std::string, std::string>& attributes);
    // One attribute, written without building a map.
    static void TJCustomEvent(const std::string& eventId, const std::string& key, const std::string& value);
    // Logged as "level_start" / "level_fail" / "level_finish".
    static void StartLevel(const std::string& level);
    static void FailLevel(const std::string& level, const std::string& reason);
    static void FinishLevel(const std::string& level, const std::string& reason);
};

}  // namespace engine::Kvel
