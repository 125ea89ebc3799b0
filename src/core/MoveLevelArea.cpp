/*
 * Shows a target level on its label and, when the player walks in, writes that level and the move
 * type to the shared profile before loading "Main".
 */
#include "core/MoveLevelArea.h"

#include "persistence/Profile.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneManager.h"

namespace game {

void MoveLevelArea::Awake() {
    if (textLevel) textLevel->text = "回到\n关卡 " + std::to_string(targetLevel);
}

void MoveLevelArea::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(engine::ETag::Player)) return;
    Profile& p = Profile::instance();
    // The profile must be set before the load, because SceneLoader takes its level from there.
    p.level = targetLevel;
    p.moveLevelType = type;
    engine::SceneManager::LoadScene("Main");
}

FORECOURT_TYPE(MoveLevelArea, engine::Behaviour) {
    t.Field("textLevel", &MoveLevelArea::textLevel);
    t.Field("spawnLocation", &MoveLevelArea::spawnLocation);
    t.Field("type", &MoveLevelArea::type);
    t.Field("targetLevel", &MoveLevelArea::targetLevel);
}

}  // namespace game
