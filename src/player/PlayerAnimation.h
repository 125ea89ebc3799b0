#pragma once
#include "platform/anim/Animator.h"
#include "player/Player.h"

namespace game {

// Feeds the player's state to its animation controller.
class PlayerAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<Player> player;

    void Awake() override;
    void Update() override;
};

}  // namespace game
