#include "core/ControllerManager.h"

#include "platform/core/Debug.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

engine::GameObject* ControllerManager::GetByType(EControllerType type) const {
    for (const auto& t : controllers) {
        if (!t) continue;
        for (auto& c : t->components())
            if (auto* ic = dynamic_cast<IInputController*>(c.get()); ic && ic->Type() == type) return t.get();
    }
    return nullptr;
}

void ControllerManager::Awake() {
    engine::GameObject* tmpl = GetByType(EControllerType::Joystick);
    if (!tmpl) {
        engine::Debug::LogError("ControllerManager: no joystick controller among the templates");
        return;
    }
    engine::Transform* at = parent ? parent.get() : &transform();
    engine::GameObject* go = engine::Instantiate(*tmpl, at, false);
    for (auto& c : go->components())
        if (auto* ic = dynamic_cast<IInputController*>(c.get())) {
            input = ic;
            break;
        }
}

FORECOURT_TYPE(ControllerManager, engine::Behaviour) {
    t.Field("controllers", &ControllerManager::controllers);
    t.Field("parent", &ControllerManager::parent);
}

}  // namespace game
