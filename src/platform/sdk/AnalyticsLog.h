#pragma once
#include <cstddef>
#include <fstream>
#include <functional>
#include <string>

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
    size_t eventCount() const { return count; }  // since the last Open

    // Wall clock in Unix seconds by default; tests fix it.
    std::function<double()> clock;

    static std::string DefaultPathIn(const std::string& dataDir);

private:
    std::ofstream out;
    std::string filePath;
    size_t count = 0;
    bool warned = false;
};

}  // namespace engine
