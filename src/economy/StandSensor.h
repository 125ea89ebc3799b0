#pragma once
#include "economy/Stand.h"
#include "platform/core/Behaviour.h"

namespace game {

// Sees vehicles drive past the stand by their centre sensor.
class StandSensor : public engine::Behaviour {
public:
    engine::Ref<Stand> stand;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
