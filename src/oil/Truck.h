#pragma once
#include "platform/core/Behaviour.h"

namespace game {

// The delivery truck: at every interval throws as many barrels as the unload-speed upgrade
// allows onto free places of the pile, 0.3 s apart.
class Truck : public engine::Behaviour {
public:
    float barrelSpawnInterval = 1.0f;
    engine::Ref<engine::Transform> barrelSpawnLocation;

    static constexpr float throwSpacing = 0.3f;

    void Start() override;

private:
    void SpawnBarrels();
    void ThrowBarrel();
};

}  // namespace game
