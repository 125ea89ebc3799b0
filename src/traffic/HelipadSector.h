#pragma once
#include <vector>

#include "platform/core/Behaviour.h"

namespace game {

class Helipad;

// A group of helipads, as the game manager's queries see them.
class HelipadSector : public engine::Behaviour {
public:
    std::vector<engine::Ref<Helipad>> helipads;

    bool HasActivePumps() const;
};

}  // namespace game
