#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Checks a whole content folder before the game touches it: every scene under scenes/ and
// every prefab under prefabs/ is built the way play would build it and then freed, and the
// registered rules look at each built scene. Problems read "file: object path: field: problem".
class ContentCheck {
public:
    // A rule over one built scene (roots still inert). `file` is the scene's display name.
    using SceneRule = std::function<void(const std::string& file, const std::vector<GameObject*>& roots,
                                         std::vector<std::string>& errors)>;
    static void AddSceneRule(SceneRule rule);

    // Checks `root` (and makes it the content root). Needs no World: it makes a scratch one
    // when none exists. Returns true when nothing was found.
    static bool Run(const std::string& root, std::vector<std::string>& errors);

    // Run, skipped when `stampFile` says this folder passed before with every file as it is
    // now (names, sizes and bytes) under the same `program` (the checking code can change
    // too). A pass is written down next to the passes of a few other programs and folders; a
    // failure never is. An unusable stamp file only costs the time of a full check.
    static bool RunRemembered(const std::string& root, const std::string& stampFile, const std::string& program,
                              std::vector<std::string>& errors);
    // What RunRemembered compares: the program and one line per scene and prefab file.
    static std::string Stamp(const std::string& root, const std::string& program);
};

}  // namespace engine
