#pragma once
#include <string>
#include <vector>

#include "persistence/ICacheEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

class BackpackSlot;
class BarrelPlaceholder;
class Container;
class EntityBackpack;

// The trigger area in front of a tank where carriers set barrels down for the tank to take.
// A place is free (inactive), landing (active, hidden) or waiting (active, shown).
class BarrelDropOffArea : public engine::Behaviour, public ICacheEntity {
public:
    engine::Ref<Container> container;
    engine::Ref<engine::Transform> content;
    std::vector<engine::Ref<BarrelPlaceholder>> placeholders;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The first free place among as many as the player's backpack holds.
    BarrelPlaceholder* GetAvailableBarrelLocation() const;
    int GetAvailableBarrelLocationCount() const;
    // The waiting place with the highest index.
    BarrelPlaceholder* GetProcessableBarrel() const;
    // Landing and waiting places over the whole area.
    int GetProcessableBarrelCount() const;
    // Drops `slot` of `backpack` onto a free place, if the area takes one more; the place's
    // barrel shows when the flying barrel lands. Returns the place or null.
    BarrelPlaceholder* Receive(EntityBackpack& backpack, BackpackSlot& slot, bool byAssistant);

    void Save() override;
    void Load() override;
    engine::GameObject* GetSceneObject() override { return &gameObject(); }

    static void SetWaiting(BarrelPlaceholder& place, bool waiting);

private:
    int Capacity() const;
    std::string uniqueId;
};

}  // namespace game
