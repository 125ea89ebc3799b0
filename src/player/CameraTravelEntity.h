#pragma once
#include <string>

#include "persistence/Enums.h"
#include "platform/core/Behaviour.h"

namespace game {

// One camera tour: where the camera goes, how long it stays and what the banner says.
class CameraTravelEntity : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> location;
    ECameraTravelType type = ECameraTravelType::GasStation;
    int duration = 2;      // whole seconds for the outbound glide and the hold together
    float speed = 10.0f;   // outbound units per second; turns at twice that in degrees
    std::string message;   // empty for none
};

}  // namespace game
