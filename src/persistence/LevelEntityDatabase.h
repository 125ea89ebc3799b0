#pragma once
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

struct LevelEntityId {
    engine::Ref<engine::GameObject> go;
    std::string uniqueId;
};

// The level's table from saved scene object to its fixed save key.
class LevelEntityDatabase : public engine::Behaviour {
public:
    std::vector<LevelEntityId> entities;

    // The object's key. An object missing from the table is a level-data fault: it is logged
    // as "Missing cache ID!" and answered with an empty key.
    std::string GetId(const engine::GameObject* go) const;
    bool Has(const engine::GameObject* go) const;
};

}  // namespace game
