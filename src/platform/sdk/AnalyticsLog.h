#pragma once
#include <cstddef>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/reflect/Json.h"

namespace engine {

// Appends analytics events as JSON Lines, one object per line:
//   {"time": <unix seconds>, "sdk": "kvel", "name": "app_home_show", "parameters": {...}}
// Each line is flushed at once so a crash loses nothing already sent. With no path the
// events are counted and dropped.
class AnalyticsLog {
public:
    // Closes the current file and appends to `path` from now on (parent folders are
    // created). False and a reason when the file can't be opened; events are then dropped.
    bool Open(const std::string& path, std::string& error);
    void Close();
    bool isOpen() const { return out.is_open(); }
    const std::string& path() const { return filePath; }

    void Append(const std::string& sdk, const std::string& name, const Json& parameters);
    // The same line for parameters that are all texts (keys distinct), written through a kept buffer
    // instead of a JSON tree, so the events sent during play cost no memory.
    struct Text {
        std::string_view key;
        std::string_view value;
    };
    void AppendTexts(std::string_view sdk, std::string_view name, std::initializer_list<Text> parameters);
    size_t eventCount() const { return count; }  // since the last Open

    // Wall clock in Unix seconds by default; tests fix it.
    std::function<double()> clock;

    static std::string DefaultPathIn(const std::string& dataDir);

private:
    void Write(const std::string& text);

    std::ofstream out;
    std::string filePath;
    std::string line_;  // kept for its memory
    size_t count = 0;
    bool warned = false;
};

}  // namespace engine
