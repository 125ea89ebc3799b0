#pragma once
#include <string>
#include <vector>

#include "economy/Bank.h"
#include "persistence/ICacheEntity.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Event.h"

namespace game {

// The station building. It starts bare (no roof, a still pole sign); once activated it shows
// its roof, runs its sign, switches on its linked objects and celebrates. It owns the till
// that walk-in customers pay into.
class GasStation : public engine::Behaviour, public ICacheEntity {
public:
    engine::Ref<engine::Animator> poleAnimator;
    engine::Ref<Bank> bank;
    engine::Ref<engine::GameObject> roof;
    std::vector<engine::Ref<engine::GameObject>> linkedObjects;
    engine::Ref<engine::GameObject> confetti;
    engine::Event<> onActivation;
    bool isActive = false;

    void Start() override;
    void Update() override;

    // Does nothing on a building that is already active, restored ones included: a build spot
    // re-runs its listeners at every level load, and the celebration belongs to the first time.
    void Activate();
    // Restarts the one-shot effect by switching its object off and on.
    void TriggerConfetti();

    void Save() override;
    void Load() override;
    engine::GameObject* GetSceneObject() override { return &gameObject(); }

private:
    void EnableLinkedObjects();
    // The save is read once, at Start or at an earlier Activate, whichever comes first.
    void EnsureLoaded();
    bool isLoaded = false;
    std::string uniqueId;
    bool shouldUpdateCache = true;
};

}  // namespace game
