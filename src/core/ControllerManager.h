#pragma once
#include <vector>

#include "core/IInputController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

// Picks the player's controller when created: the on-screen joystick, on every platform,
// with the keyboard beside it when a keyboard template is listed too.
class ControllerManager : public engine::Behaviour {
public:
    static inline engine::Ref<IInputController> input;

    std::vector<engine::Ref<engine::GameObject>> controllers;  // templates, one controller each
    engine::Ref<engine::Transform> parent;

    void Awake() override;

private:
    engine::GameObject* GetByType(EControllerType type) const;
    // A copy of `tmpl` under `parent`, and its controller.
    IInputController* Create(engine::GameObject& tmpl);
};

}  // namespace game
