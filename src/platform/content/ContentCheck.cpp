#include "platform/content/ContentCheck.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

namespace engine {

namespace {

std::vector<ContentCheck::SceneRule>& Rules() {
    static std::vector<ContentCheck::SceneRule> rules;
    return rules;
}

// Relative .json paths below `dir`, without the extension, sorted so reports are stable.
std::vector<std::string> JsonFilesBelow(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), dir, ec);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

void ContentCheck::AddSceneRule(SceneRule rule) { Rules().push_back(std::move(rule)); }

bool ContentCheck::Run(const std::string& root, std::vector<std::string>& errors) {
    size_t before = errors.size();
    std::string error;
    if (!SceneManager::SetContentRoot(root, error)) {
        errors.push_back(error);
        return false;
    }
    std::optional<World> scratch;
    if (!World::instance()) scratch.emplace();

    for (const std::string& name : JsonFilesBelow(root + "/scenes")) {
        std::string file = "scenes/" + name + ".json";
        SceneFile::Check(root + "/" + file, file, false, errors, [&](const std::vector<GameObject*>& roots) {
            for (const SceneRule& rule : Rules()) rule(file, roots, errors);
        });
    }
    for (const std::string& name : JsonFilesBelow(root + "/prefabs")) {
        std::string file = "prefabs/" + name + ".json";
        SceneFile::Check(root + "/" + file, file, true, errors);
    }
    return errors.size() == before;
}

}  // namespace engine
