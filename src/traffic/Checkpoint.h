#pragma once
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace game {

class BaseVehiclePath;

// A trigger on a lane; a vehicle of that lane driving into it heads for the next one.
class Checkpoint : public engine::Behaviour {
public:
    engine::Ref<BaseVehiclePath> path;  // found among the ancestors
    int index = 0;
    engine::Ref<engine::Renderer> renderer;  // editor marker

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
