/*
 * Looks up a scene object's save key by scanning the entity table, and registers the table's
 * fields by name with the type system.
 */
#include "persistence/LevelEntityDatabase.h"

#include "platform/core/Debug.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

std::string LevelEntityDatabase::GetId(const engine::GameObject* go) const {
    for (const LevelEntityId& e : entities)
        if (go && e.go.get() == go) return e.uniqueId;
    // Reached for a null object too: the `go` test keeps null from matching an entry whose
    // reference is empty.
    engine::Debug::LogException("Missing cache ID!");
    return {};
}

bool LevelEntityDatabase::Has(const engine::GameObject* go) const {
    for (const LevelEntityId& e : entities)
        if (go && e.go.get() == go) return true;
    return false;
}

FORECOURT_TYPE(LevelEntityId, LevelEntityId) {
    t.Field("go", &LevelEntityId::go);
    t.Field("uniqueId", &LevelEntityId::uniqueId);
}

FORECOURT_TYPE(LevelEntityDatabase, engine::Behaviour) { t.Field("entities", &LevelEntityDatabase::entities); }

}  // namespace game
