/*
 * Joins the current level's list of observers at Start and leaves it when destroyed.
 */
#include "core/Observer.h"

#include "core/Level.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void Observer::Awake() {
    if (renderer) renderer->WatchVisibility();
}

void Observer::Start() {
    if (Level* level = Level::singleton.get()) level->observers.push_back(this);
}

void Observer::OnDestroy() {
    // Either side may go first, so a level that no longer exists is simply skipped.
    if (Level* level = Level::singleton.get()) std::erase(level->observers, engine::Ref<Observer>(this));
}

FORECOURT_TYPE(Observer, engine::Behaviour) {
    t.Field("renderer", &Observer::renderer);
    t.Field("target", &Observer::target);
}

}  // namespace game
