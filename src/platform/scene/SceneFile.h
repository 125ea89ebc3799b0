#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// Reads scene and prefab files. Everything is built and checked before any object runs a
// hook: on the first problem nothing of the file is kept, and every problem is reported as
// "file: object path: field: problem".
//
// Scene file:  {"objects": [ <object>, ... ]}
// Prefab file: <object>
// <object>:    {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees),
//               "scale", "components": [{"type": "Pump", "enabled": true, <field>: <value>}],
//               (a component with a field of its own named "type" is named with "component")
//               "children": [<object>]}
//           or {"prefab": "vehicles/Car", "name", "position", ..., "children": [...],
//               "overrides": {"<path in prefab, '' for its root>": {"<Type>": {<field>: <value>}}}}
// References are object paths from the file's roots ("Station/Pump 1"); inside a prefab
// they are relative to the prefab's root ("." is the root itself). {"prefab": name} refers to
// a template that Instantiate copies. Values nest at most 512 deep and objects 128 deep;
// scene and prefab files must be regular files.
class SceneFile {
public:
    // Builds the file's objects, inactive and hook-free, as roots of `scene`.
    static bool Load(const std::string& path, const std::string& displayName, Scene* scene,
                     std::vector<GameObject*>& roots, std::vector<std::string>& errors);
    static bool LoadText(const std::string& text, const std::string& displayName, Scene* scene,
                         std::vector<GameObject*>& roots, std::vector<std::string>& errors);
    // Wakes loaded roots in order: Awake and OnEnable run for everything active.
    static void Activate(std::span<GameObject* const> roots);
    // A template object from assets/prefabs, loaded once and kept for the World's lifetime.
    static GameObject* PrefabAsset(const std::string& name, std::string& error);
    // The name a loaded template was asked for by, or "" for any other object.
    static std::string PrefabNameOf(const GameObject* root);
    // Loads a scene (or prefab) file exactly as for play, shows the built roots to `inspect`,
    // then frees them without running any hook. For checking a content folder.
    static bool Check(const std::string& path, const std::string& displayName, bool isPrefab,
                      std::vector<std::string>& errors,
                      const std::function<void(const std::vector<GameObject*>&)>& inspect = nullptr);
    static bool CheckText(const std::string& text, const std::string& displayName, bool isPrefab,
                          std::vector<std::string>& errors,
                          const std::function<void(const std::vector<GameObject*>&)>& inspect = nullptr);
    // While one lives, every load and check reads a prefab file once and shares its tree
    // (each load and check opens one for itself too). The outermost frees everything.
    class PrefabReading {
    public:
        PrefabReading();
        ~PrefabReading();
        PrefabReading(const PrefabReading&) = delete;
        PrefabReading& operator=(const PrefabReading&) = delete;

    private:
        bool owner_ = false;
    };
};

}  // namespace engine
