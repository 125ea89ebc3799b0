#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;

// Progress of a scene load started with LoadSceneAsync; polled once per frame.
class AsyncOperation {
public:
    bool isDone = false;
    bool failed = false;
    float progress = 0.0f;
};

// Loads the scenes listed in the content folder: "Main" (build index 0) then "Level 1",
// "Level 2", ... as long as consecutive files exist. A name outside that list is refused.
class SceneManager {
public:
    // Reads the scene list of <root>/scenes; returns false (with a message) when there is no Main.
    static bool SetContentRoot(const std::string& root, std::string& error);
    static int sceneCountInBuildSettings();
    static std::string GetSceneNameByBuildIndex(int buildIndex);
    static int GetBuildIndexByName(const std::string& name);

    // Replaces every loaded scene at the end of the frame (objects kept alive across loads stay).
    static bool LoadScene(const std::string& name);
    static bool LoadScene(int buildIndex);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Loads at once, outside the frame (start-up and tests). Errors are logged and returned.
    static bool LoadSceneImmediate(const std::string& name, std::vector<std::string>* errors = nullptr);

    static Scene* GetActiveScene();

    // Called after a scene's objects have woken.
    static void AddSceneLoadedListener(std::function<void(Scene&)> fn);
};

}  // namespace engine
