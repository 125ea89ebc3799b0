#pragma once
#include "platform/core/Behaviour.h"

namespace game {

class Container;

// A barrel landed on a tank: slides in and adds its oil when it reaches the tank's mouth.
class BarrelContainer : public engine::Behaviour {
public:
    int playerAmount = 25;
    int assistantAmount = 15;
    engine::Ref<Container> container;
    engine::Ref<engine::Transform> destination;
    bool isOwnedByAssistant = false;

    static constexpr float slideSpeed = 2.0f;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
