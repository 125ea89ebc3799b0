#pragma once
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace game {

class Washer;

// The trigger at the wash spot: the car whose centre reaches it stops and is washed, and the
// spot counts as taken until a car's centre leaves it again.
class WasherVehicleLocation : public engine::Behaviour {
public:
    engine::Ref<engine::Renderer> renderer;  // a marker for level makers, hidden in play
    engine::Ref<engine::Collider> collider;
    engine::Ref<Washer> washer;
    bool isOccupied = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

}  // namespace game
