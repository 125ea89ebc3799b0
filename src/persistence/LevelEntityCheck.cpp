// Content check for the level's entity table: every saved object needs exactly one entry
// and every key must be unique, or two objects would share (and overwrite) one saved state.
#include <map>

#include "persistence/LevelEntityDatabase.h"
#include "platform/content/ContentCheck.h"

namespace game {

namespace {

void Collect(engine::GameObject* go, std::vector<LevelEntityDatabase*>& out) {
    for (LevelEntityDatabase* db : go->GetComponents<LevelEntityDatabase>()) out.push_back(db);
    for (engine::Transform* t : go->transform().children()) Collect(&t->gameObject(), out);
}

void CheckEntities(const std::string& file, const std::vector<engine::GameObject*>& roots, std::vector<std::string>& errors) {
    std::vector<LevelEntityDatabase*> tables;
    for (engine::GameObject* r : roots) Collect(r, tables);
    // Keys are shared by every table of the scene: they all write into one level cache.
    std::map<std::string, std::string> firstUse;
    for (LevelEntityDatabase* db : tables) {
        const std::string path = db->transform().GetPath();
        const std::string where = file + ": " + path + ": LevelEntityDatabase.entities";
        for (size_t i = 0; i < db->entities.size(); ++i) {
            const LevelEntityId& e = db->entities[i];
            const std::string at = where + "[" + std::to_string(i) + "]";
            if (!e.go) errors.push_back(at + ".go: no object for save id '" + e.uniqueId + "'");
            if (e.uniqueId.empty()) {
                errors.push_back(at + ".uniqueId: empty save id");
                continue;
            }
            auto [it, fresh] = firstUse.emplace(e.uniqueId, path + " entities[" + std::to_string(i) + "]");
            if (!fresh) errors.push_back(at + ".uniqueId: duplicate save id '" + e.uniqueId + "' (first at " + it->second + ")");
        }
    }
}

const bool registered = [] {
    engine::ContentCheck::AddSceneRule(CheckEntities);
    return true;
}();

}  // namespace

}  // namespace game
