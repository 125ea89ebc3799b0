#include "core/Core.h"

#include "platform/core/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

void Core::Awake() {
    if (singleton && singleton.get() != this) {
        // Switched off first, so the copy's children never wake and take over singletons.
        gameObject().SetActive(false);
        Destroy(&gameObject());
        return;
    }
    singleton = this;
    DontDestroyOnLoad(&gameObject());
}

FORECOURT_TYPE(Core, engine::Behaviour) {}

}  // namespace game
