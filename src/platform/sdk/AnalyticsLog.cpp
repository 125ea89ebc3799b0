#include "platform/sdk/AnalyticsLog.h"

#include <chrono>
#include <filesystem>

#include "platform/core/Debug.h"
#include "platform/store/DataDir.h"

namespace engine {

namespace {
double UnixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
}  // namespace

std::string AnalyticsLog::DefaultPathIn(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / "analytics.jsonl").string();
}

bool AnalyticsLog::Open(const std::string& path, std::string& error) {
    Close();
    filePath = path;
    warned = false;
    count = 0;
    if (path.empty()) return true;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !DataDir::Ensure(parent.string(), error)) return false;
    out.open(path, std::ios::app | std::ios::binary);
    if (!out.is_open()) {
        error = "cannot open " + path + " for appending";
        return false;
    }
    return true;
}

void AnalyticsLog::Close() {
    if (out.is_open()) out.close();
    out.clear();
}

void AnalyticsLog::Append(const std::string& sdk, const std::string& name, const Json& parameters) {
    ++count;
    if (!out.is_open()) return;
    Json line = Json::object();
    line["time"] = clock ? clock() : UnixSeconds();
    line["sdk"] = sdk;
    line["name"] = name;
    line["parameters"] = parameters.is_object() ? parameters : Json::object();
    // Invalid UTF-8 in a name must not throw out of the game loop.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out && !warned) {
        // A warning, not an error: error lines are themselves reported as analytics events.
        warned = true;
        Debug::LogWarning("analytics: writing " + filePath + " failed; later events may be lost");
    }
}

}  // namespace engine
