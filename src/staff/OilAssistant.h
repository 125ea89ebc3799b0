#pragma once
#include <vector>

#include "oil/IOilLocationEntity.h"
#include "player/EntityBackpack.h"
#include "staff/Assistant.h"

namespace game {

class BarrelDropOffArea;

// An assistant that carries barrels in its own backpack and sets them down at tanks.
class OilAssistant : public Assistant, public IOilLocationEntity {
public:
    OilAssistant* AsOilAssistant() final { return this; }
    static constexpr float interactionInterval = 0.1f;  // s between drop-off passes

    engine::Ref<EntityBackpack> backpack;
    std::vector<engine::Ref<BarrelDropOffArea>> dropOffAreas;  // kept by the areas

    void Update() override;

    // No oil left and the player waiting at a pump: assistants stand back, since barrels
    // they drop then would be lost.
    static bool IsStationDryWhilePlayerFills();

    // IOilLocationEntity
    EntityBackpack* GetBackpack() const override { return backpack.get(); }
    std::vector<engine::Ref<BarrelDropOffArea>>& GetDropOffAreas() override { return dropOffAreas; }
    bool IsPlayer() const override { return false; }

private:
    void DropOff(BarrelDropOffArea& area);
    float nextInteractionTime = 0.0f;
    std::vector<engine::Ref<BarrelDropOffArea>> areas_;  // copy of the list, kept for its memory
};

}  // namespace game
