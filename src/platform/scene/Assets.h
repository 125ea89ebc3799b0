#pragma once
#include <string>

namespace engine {

// Where scenes and prefabs are read from: <root>/scenes/*.json and <root>/prefabs/**.json.
struct Assets {
    static inline std::string root = "assets";
    // Maps a prefab name ("vehicles/Car") to its file. Names are relative, made of plain
    // segments; anything that could leave the prefab folder is refused.
    static bool PrefabPath(const std::string& name, std::string& path, std::string& error);
};

}  // namespace engine
