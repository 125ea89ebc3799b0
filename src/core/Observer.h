#pragma once
#include "platform/core/Behaviour.h"
#include "platform/render/Renderer.h"

namespace game {

// Switches a behaviour on only while its object is on screen.
class Observer : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> renderer;
    engine::Ref<engine::Behaviour> target;
    bool isVisible = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace game
