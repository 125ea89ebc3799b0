#pragma once
#include "staff/AssistantController.h"

namespace game {

class Barrel;
class Container;
class OilAssistant;

// Hauls barrels: to the pile while there is room in the backpack and barrels to take, to the
// emptiest tank that takes oil once it is full or the pile is bare.
class OilAssistantController : public AssistantController {
public:
    void ChooseTarget() override;

protected:
    float HiredSpeed() const override;

private:
    // Kept between choices for their memory.
    std::vector<Barrel*> barrels_;
    std::vector<Container*> tanks_;
};

}  // namespace game
