/*
 * Copies the player's state into the animator every frame. Run, Victory and Scooter test one
 * value, so at most one is set, while Holding depends on the backpack alone and can join any of
 * them.
 */
#include "player/PlayerAnimation.h"

#include "platform/reflect/TypeRegistry.h"
#include "player/EntityBackpack.h"

namespace game {

void PlayerAnimation::Awake() {
    if (!player) player = GetComponent<Player>();
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
}

void PlayerAnimation::Update() {
    engine::Animator* a = animator.get();
    Player* p = player.get();
    if (!a || !p) return;
    a->SetBool("Run", p->state == EPlayerState::Run);
    a->SetBool("Victory", p->state == EPlayerState::Victory);
    a->SetBool("Scooter", p->state == EPlayerState::Scooter);
    a->SetBool("Holding", p->backpack && !p->backpack->IsEmpty());
}

FORECOURT_TYPE(PlayerAnimation, engine::Behaviour) {
    t.Field("animator", &PlayerAnimation::animator);
    t.Field("player", &PlayerAnimation::player);
}

}  // namespace game
