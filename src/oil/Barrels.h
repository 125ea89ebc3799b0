#pragma once
#include <string>

#include "persistence/ICacheEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

// The barrel pile: registers its places with the game manager and saves how many hold a barrel.
class Barrels : public engine::Behaviour, public ICacheEntity {
public:
    engine::Ref<engine::GameObject> arrow;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Save() override;
    void Load() override;
    engine::GameObject* GetSceneObject() override { return &gameObject(); }

private:
    std::string uniqueId;
};

}  // namespace game
