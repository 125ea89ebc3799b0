#pragma once
#include "staff/AssistantController.h"

namespace game {

class Pistol;
class Pump;
class PumpAssistant;

// Takes nozzles to waiting vehicles: the nearest occupied pump whose nozzle hangs free and no
// other assistant is heading for, then the vehicle; a nozzle held too long goes back.
class PumpAssistantController : public AssistantController {
public:
    float maxPistolHoldTime = 6.0f;  // s
    float pistolHoldTime = 0.0f;

    void Update() override;
    void ChooseTarget() override;

protected:
    float HiredSpeed() const override;

private:
    PumpAssistant* Owner() const;
    void WatchIdleness(const PumpAssistant* a, const Pistol* held);

    float idleWhileCarWaits_ = 0.0f;
    std::vector<Pump*> pumps_;  // kept between choices for its memory
};

}  // namespace game
