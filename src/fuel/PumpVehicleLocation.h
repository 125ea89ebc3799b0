#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace game {

class BaseVehicle;
class Pump;

// The spot beside a pump where a vehicle stops. Every 0.1 s it looks for a vehicle sensor in
// its box and assigns the pump when the lane says this is the vehicle's pump.
class PumpVehicleLocation : public engine::Behaviour {
public:
    // The search list's room is made with the level: a pump bought in play searches at once.
    PumpVehicleLocation() { found_.reserve(64); }

    engine::Ref<engine::Renderer> renderer;  // editor marker
    engine::Ref<engine::Collider> collider;  // its bounds centre the search box
    engine::Ref<Pump> pump;
    bool isActive = true;

    void Awake() override;
    void Start() override;
    void OnTriggerExit(engine::Collider& other) override;

    void Run();
    void AssignPump(BaseVehicle* vehicle);

private:
    std::vector<engine::Collider*> found_;  // searched ten times a second, kept for its memory
};

}  // namespace game
