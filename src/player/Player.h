#pragma once
#include <vector>

#include "fuel/IPumpLocationEntity.h"
#include "fuel/Pistol.h"
#include "oil/IOilLocationEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/Enum.h"

namespace game {

class Pistol;
class Plug;
class PlayerController;
class PlayerAnimation;
class PlayerInteraction;
class PlayerLook;
class EntityBackpack;

FORECOURT_ENUM(EPlayerState, Idle = 0, Run = 1, Victory = 2, Scooter = 3)

// The player character: identity, references, carried items, arrival placement and trigger
// reactions. Movement is PlayerController's.
class Player : public engine::Behaviour, public IPumpLocationEntity, public IOilLocationEntity {
public:
    static inline engine::Ref<Player> singleton;

    engine::Ref<PlayerController> controller;
    engine::Ref<PlayerAnimation> animation;
    engine::Ref<engine::Rigidbody> rigidbody;
    engine::Ref<PlayerInteraction> interaction;
    engine::Ref<PlayerLook> look;
    engine::Ref<EntityBackpack> backpack;
    engine::Ref<engine::Transform> pumpHandLocation;
    engine::Ref<engine::Transform> plugHandLocation;
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::Transform> moneySpawnLocation;
    engine::Ref<engine::GameObject> hoverboard;
    std::vector<engine::Ref<engine::Transform>> hoverboardWheels;

    EPlayerState state = EPlayerState::Idle;
    engine::Ref<Pistol> currentPistol;
    engine::Ref<Plug> currentPlug;  // a charging cable being laid
    engine::Ref<engine::GameObject> currentFillupArea;
    float nextMoneyPickupSound = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // IPumpLocationEntity
    Pistol* GetCurrentPistol() const override { return currentPistol.get(); }
    void SetCurrentPistol(Pistol* pistol) override { currentPistol = pistol; }
    engine::Transform* GetPumpHandLocation() const override { return pumpHandLocation.get(); }
    bool IsPlayer() const override { return true; }

    // IOilLocationEntity
    EntityBackpack* GetBackpack() const override { return backpack.get(); }
    std::vector<engine::Ref<BarrelDropOffArea>>& GetDropOffAreas() override;

    engine::Transform* GetMoveLevelLocation() const;
    // Arrival placement when the player first becomes active in a level.
    void Load();
    // Where bills fly to: the money point, or the player itself without one.
    engine::Vector3 MoneyPoint() const;
};

}  // namespace game
