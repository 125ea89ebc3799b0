#pragma once
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"

namespace game {

class Assistant;

// Feeds an assistant's walking, and an oil assistant's load, to its animation controller.
class AssistantAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<Assistant> assistant;

    void Awake() override;
    void Update() override;
};

}  // namespace game
