// Content check for the level's entity table: every saved object needs exactly one entry
// and every key must be unique, or two objects would share (and overwrite) one saved state.
#include <map>
#include <set>

#include "persistence/ICacheEntity.h"
#include "persistence/LevelEntityDatabase.h"
#include "platform/content/ContentCheck.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

namespace {

void CheckEntities(const std::string& file, const std::vector<engine::GameObject*>& roots, std::vector<std::string>& errors) {
    std::vector<LevelEntityDatabase*> tables;
    std::vector<engine::Component*> components;
    // Inactive objects too: a tank revealed later by a build spot saves like any other.
    for (engine::GameObject* r : roots) {
        for (LevelEntityDatabase* db : r->GetComponentsInChildren<LevelEntityDatabase>(true)) tables.push_back(db);
        for (engine::Component* c : r->GetComponentsInChildren<engine::Component>(true)) components.push_back(c);
    }
    // Keys are shared by every table of the scene: they all write into one level cache.
    std::map<std::string, std::string> firstUse;
    std::set<const engine::GameObject*> listed;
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
            if (e.go) listed.insert(e.go.get());
            auto [it, fresh] = firstUse.emplace(e.uniqueId, path + " entities[" + std::to_string(i) + "]");
            if (!fresh) errors.push_back(at + ".uniqueId: duplicate save id '" + e.uniqueId + "' (first at " + it->second + ")");
        }
    }
    // An unlisted saved object gets no key at run time: it would load and save nothing.
    for (engine::Component* c : components) {
        auto* saved = dynamic_cast<ICacheEntity*>(c);
        if (!saved || listed.count(saved->GetSceneObject())) continue;
        errors.push_back(file + ": " + c->transform().GetPath() + ": " + engine::TypeRegistry::NameOf(*c) +
                         ": saved object has no entry in the scene's LevelEntityDatabase");
    }
}

const bool registered = [] {
    engine::ContentCheck::AddSceneRule(CheckEntities);
    return true;
}();

}  // namespace

}  // namespace game
