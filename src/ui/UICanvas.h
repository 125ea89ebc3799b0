#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

// Turns the first tap on free screen space into the start of the level run, and plays the
// button sound for taps on buttons. Taps do not start the run while a listed panel is open.
class UICanvas : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> panels;

    void Update() override;
};

}  // namespace game
