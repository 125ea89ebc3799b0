#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class BarrelDropOffArea;
class BaseBuildArea;
class Player;

// The player's handshake with the spots it stands on, on one steady cadence: every tick one
// instalment goes into each unbuilt build spot and one barrel leaves the backpack for each
// drop-off area the player is in.
class PlayerInteraction : public engine::Behaviour {
public:
    static inline float interactionInterval = 0.1f;

    engine::Ref<Player> player;
    // Spots add themselves on entry and remove themselves on leaving.
    std::vector<engine::Ref<BaseBuildArea>> buildAreas;
    // Areas add themselves on entry; leaving any clears the list.
    std::vector<engine::Ref<BarrelDropOffArea>> dropOffAreas;

    void Awake() override;
    void Update() override;

private:
    void Build(BaseBuildArea& spot);
    void DropOff(BarrelDropOffArea& area);
    float lastInteractionTime = 0.0f;
    std::vector<engine::Ref<BaseBuildArea>> spots_;
    std::vector<engine::Ref<BarrelDropOffArea>> areas_;
};

}  // namespace game
