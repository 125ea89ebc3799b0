#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"

namespace game {

// One position of a carried stack; shows the model the level's fuel calls for while full.
class BackpackSlot : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> oil;
    engine::Ref<engine::GameObject> battery;
    engine::Ref<engine::GameObject> aircraft;
    std::vector<engine::Ref<engine::Renderer>> renderers;
    bool isEmpty = true;

    void Show() { SetRenderers(true); }
    void Hide() { SetRenderers(false); }
    void Update() override;

private:
    void SetRenderers(bool on);
};

}  // namespace game
