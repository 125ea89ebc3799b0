/*
 * Appends each analytics event to a file as one line of JSON. Append builds a JSON tree, while
 * AppendTexts writes the text straight into a reused buffer and turns to Append when some text is
 * not valid UTF-8. Both count the event even with no file open, and both finish in Write, which
 * flushes.
 */
#include "platform/sdk/AnalyticsLog.h"

#include <chrono>
#include <cmath>
#include <filesystem>

#include "platform/core/Debug.h"
#include "platform/core/JsonString.h"
#include "platform/core/Utf8Check.h"
#include "platform/store/DataDir.h"

namespace engine {

namespace {
double UnixSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A number as the tree's own writer puts it: shortest round-trip form, null when not finite.
void Number(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // to_chars needs a finite value and adds no terminating null, so the length comes from the end
    // pointer it returns.
    char buffer[64];
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, static_cast<size_t>(end - buffer));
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
    // An empty path counts as success: the file stays closed and events are only counted.
    if (path.empty()) return true;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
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
    // Drops error flags left by a failed open or write.
    out.clear();
}

void AnalyticsLog::Append(const std::string& sdk, const std::string& name, const Json& parameters) {
    ++count;
    if (!out.is_open()) return;
    Json line = Json::object();
    line["time"] = clock ? clock() : UnixSeconds();
    line["sdk"] = sdk;
    line["name"] = name;
    // Anything but an object, null included, is written as {}.
    line["parameters"] = parameters.is_object() ? parameters : Json::object();
    // Invalid UTF-8 in a name must not throw out of the game loop.
    Write(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void AnalyticsLog::AppendTexts(std::string_view sdk, std::string_view name, std::initializer_list<Text> parameters) {
    if (!out.is_open()) {
        // Counted separately on each path, because the fallback below goes through Append, which
        // counts the event itself; one increment at the top would count it twice.
        ++count;
        return;
    }
    bool valid = IsValidUtf8(sdk) && IsValidUtf8(name);
    for (const Text& p : parameters) valid = valid && IsValidUtf8(p.key) && IsValidUtf8(p.value);
    if (!valid) {
        // Rare enough to take the tree's way, which knows how to repair the text.
        Json object = Json::object();
        for (const Text& p : parameters) object[std::string(p.key)] = std::string(p.value);
        Append(std::string(sdk), std::string(name), object);
        return;
    }
    ++count;
    line_.clear();
    line_ += "{\"time\":";
    Number(line_, clock ? clock() : UnixSeconds());
    line_ += ",\"sdk\":";
    AppendJsonString(line_, sdk);
    line_ += ",\"name\":";
    AppendJsonString(line_, name);
    line_ += ",\"parameters\":{";
    for (const Text& p : parameters) {
        // Comparing addresses finds the first entry, so commas fall only between entries: a=1 and
        // b=2 give {"a":"1","b":"2"}.
        if (&p != parameters.begin()) line_ += ',';
        AppendJsonString(line_, p.key);
        line_ += ':';
        AppendJsonString(line_, p.value);
    }
    line_ += '}';
    line_ += '}';
    Write(line_);
}

void AnalyticsLog::Write(const std::string& text) {
    out << text << '\n';
    out.flush();
    // A failed stream ignores further writes until Close clears it, so one warning per Open is
    // enough.
    if (!out && !warned) {
        // A warning, not an error: error lines are themselves reported as analytics events.
        warned = true;
        Debug::LogWarning("analytics: writing " + filePath + " failed; later events may be lost");
    }
}

}  // namespace engine
