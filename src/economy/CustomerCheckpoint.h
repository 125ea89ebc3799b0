#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/Renderer.h"

namespace game {

class CustomerPath;

// One point of a customer path. A customer crossing it heads for the next one.
class CustomerCheckpoint : public engine::Behaviour {
public:
    engine::Ref<CustomerPath> path;
    int index = 0;
    engine::Ref<engine::Renderer> renderer;  // a marker for level editing, hidden in play

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
