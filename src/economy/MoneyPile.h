#pragma once
#include <string>

#include "persistence/ICacheEntity.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace game {

// A one-time pickup of a fixed amount, remembered as taken in the save.
class MoneyPile : public engine::Behaviour, public ICacheEntity {
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Animator> animator;
    int amount = 100;
    bool isPickedUp = false;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void Save() override;
    void Load() override;
    engine::GameObject* GetSceneObject() override { return &gameObject(); }

private:
    std::string uniqueId;
};

}  // namespace game
