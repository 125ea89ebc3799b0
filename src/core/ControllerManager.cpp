/*
 * Awake looks up the templates by type, copies them and publishes the result in the static input.
 * The joystick template is required. The keyboard is optional, and when it is listed a
 * CombinedController added to this object joins both copies and takes the joystick's place as the
 * input.
 */
#include "core/ControllerManager.h"

#include "core/CombinedController.h"
#include "platform/core/Debug.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"

namespace game {

// The type is asked of the controller component on each template, and the first match in list
// order wins.
engine::GameObject* ControllerManager::GetByType(EControllerType type) const {
    for (const auto& t : controllers) {
        if (!t) continue;
        for (auto& c : t->components())
            if (auto* ic = dynamic_cast<IInputController*>(c.get()); ic && ic->Type() == type) return t.get();
    }
    return nullptr;
}

IInputController* ControllerManager::Create(engine::GameObject& tmpl) {
    engine::Transform* at = parent ? parent.get() : &transform();
    engine::GameObject* go = engine::Instantiate(tmpl, at, false);
    for (auto& c : go->components())
        if (auto* ic = dynamic_cast<IInputController*>(c.get())) return ic;
    return nullptr;
}

void ControllerManager::Awake() {
    engine::GameObject* tmpl = GetByType(EControllerType::Joystick);
    if (!tmpl) {
        engine::Debug::LogError("ControllerManager: no joystick controller among the templates");
        return;
    }
    IInputController* stick = Create(*tmpl);
    // The joystick is published before the keyboard is looked for, so the early return below still
    // leaves an input in place.
    input = stick;
    // On the desktop the keys walk the player as well, when the level lists a keyboard.
    engine::GameObject* keys = GetByType(EControllerType::Keyboard);
    if (!keys) return;
    auto* both = gameObject().AddComponent<CombinedController>();
    both->joystick = dynamic_cast<JoystickController*>(stick);
    both->keyboard = dynamic_cast<KeyboardController*>(Create(*keys));
    input = both;
}

FORECOURT_TYPE(ControllerManager, engine::Behaviour) {
    t.Field("controllers", &ControllerManager::controllers);
    t.Field("parent", &ControllerManager::parent);
}

}  // namespace game
