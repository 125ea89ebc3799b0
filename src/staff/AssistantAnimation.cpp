/*
 * Copies an assistant's state into animator parameters each frame. Awake fills in references left
 * unset, and Update does nothing until both are there.
 */
#include "staff/AssistantAnimation.h"

#include "platform/reflect/TypeRegistry.h"
#include "staff/Assistant.h"
#include "staff/OilAssistant.h"

namespace game {

void AssistantAnimation::Awake() {
    if (!assistant) assistant = GetComponent<Assistant>();
    if (!animator) animator = GetComponentInChildren<engine::Animator>(true);
}

void AssistantAnimation::Update() {
    engine::Animator* a = animator.get();
    Assistant* owner = assistant.get();
    if (!a || !owner) return;
    a->SetBool("Run", owner->state == EAssistantState::Run);
    // Holding is set for oil assistants only, and is false without a backpack.
    if (OilAssistant* oil = owner->AsOilAssistant()) a->SetBool("Holding", oil->backpack && !oil->backpack->IsEmpty());
}

FORECOURT_TYPE(AssistantAnimation, engine::Behaviour) {
    t.Field("animator", &AssistantAnimation::animator);
    t.Field("assistant", &AssistantAnimation::assistant);
}

}  // namespace game
