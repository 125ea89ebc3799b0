#pragma once
#include "platform/core/Behaviour.h"

namespace game {

// The end of a customer path: a customer reaching it goes back to its path's pool.
class CustomerDisappearancePoint : public engine::Behaviour {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
