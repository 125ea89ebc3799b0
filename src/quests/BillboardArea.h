#pragma once
#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace game {

class Billboard;

// Where the player talks to the billboard's client: stepping in opens the offer window,
// stepping out closes it. The billboard keeps this object inactive while no talk is possible.
class BillboardArea : public engine::Behaviour {
public:
    engine::Ref<Billboard> billboard;  // the parent's when unset

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    Billboard* Owner();
};

}  // namespace game
