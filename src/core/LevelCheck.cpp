// Content check: a level whose saved objects have no table to take their keys from would
// play, but remember nothing of them.
#include "core/Level.h"
#include "persistence/ICacheEntity.h"
#include "platform/content/ContentCheck.h"

namespace game {

namespace {

void CheckLevelDatabase(const std::string& file, const std::vector<engine::GameObject*>& roots, std::vector<std::string>& errors) {
    std::vector<ICacheEntity*> saved;
    std::vector<Level*> levels;
    for (engine::GameObject* r : roots) {
        for (ICacheEntity* c : r->GetComponentsInChildren<ICacheEntity>(true)) saved.push_back(c);
        for (Level* l : r->GetComponentsInChildren<Level>(true)) levels.push_back(l);
    }
    if (saved.empty()) return;
    for (Level* level : levels)
        if (!level->database)
            errors.push_back(file + ": " + level->transform().GetPath() + ": Level.database: not set, so the scene's " +
                             std::to_string(saved.size()) + " saved objects would save nothing");
}

const bool registered = [] {
    engine::ContentCheck::AddSceneRule(CheckLevelDatabase);
    return true;
}();

}  // namespace

}  // namespace game
