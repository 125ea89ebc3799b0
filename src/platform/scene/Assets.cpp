/*
 * Turns a prefab name into its file path under `root`, refusing names with empty, "." or ".."
 * segments; `path` is written only on success.
 */
#include "platform/scene/Assets.h"

namespace engine {

bool Assets::PrefabPath(const std::string& name, std::string& path, std::string& error) {
    auto refuse = [&](const char* why) {
        error = "prefab '" + name + "' " + why;
        return false;
    };
    if (name.empty()) return refuse("has an empty name");
    if (name.front() == '/' || name.back() == '/') return refuse("must be a relative name inside the prefab folder");
    size_t start = 0;
    while (start <= name.size()) {
        // Takes one segment per turn: "vehicles/Car" yields "vehicles", then "Car", and ends as
        // "assets/prefabs/vehicles/Car.json" with the default root.
        size_t slash = name.find('/', start);
        std::string seg = name.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (seg.empty() || seg == "." || seg == "..") return refuse("must be a relative name inside the prefab folder");
        // Unsigned, so that bytes above 0x7F do not turn negative and count as control characters.
        for (unsigned char c : seg)
            if (c < 0x20 || c == '\\' || c == ':') return refuse("contains a character not allowed in a name");
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    path = root + "/prefabs/" + name + ".json";
    return true;
}

}  // namespace engine
