#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace game {

class Plug;
class PlugTargetArea;

// Where the cables hang before they are laid: walking in takes one, walking in with one
// hangs it back.
class PlugArea : public engine::Behaviour {
public:
    std::vector<engine::Ref<Plug>> plugs;
    engine::Ref<PlugTargetArea> targetArea;
    engine::Ref<engine::GameObject> arrow;

    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The first cable still hanging here, or null.
    Plug* GetAvailablePlug() const;
};

}  // namespace game
