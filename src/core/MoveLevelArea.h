#pragma once
#include "persistence/Enums.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/TextMesh.h"

namespace game {

// A trigger that takes the player to another level, back through "Main".
class MoveLevelArea : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> textLevel;
    engine::Ref<engine::Transform> spawnLocation;
    EMoveLevelType type = EMoveLevelType::None;
    int targetLevel = 0;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
