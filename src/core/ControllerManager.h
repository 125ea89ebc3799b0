#pragma once
#include <vector>

#include "core/IInputController.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

// Picks the player's controller when created: the on-screen joystick, on every platform.
class ControllerManager : public engine::Behaviour {
public:
    static inline engine::Ref<IInputController> input;

    std::vector<engine::Ref<engine::GameObject>> controllers;  // templates, one controller each
    engine::Ref<engine::Transform> parent;

    void Awake() override;

private:
    engine::GameObject* GetByType(EControllerType type) const;
};

}  // namespace game
