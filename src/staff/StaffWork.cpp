/*
 * Tells whether a vehicle stands at a pump whose nozzle hangs free while no assistant is running
 * to that pump's pad. One such pump settles the answer.
 */
#include "staff/StaffWork.h"

#include "core/GameManager.h"
#include "fuel/Pump.h"
#include "fuel/PumpPlayerLocation.h"
#include "staff/Assistant.h"
#include "staff/AssistantController.h"

namespace game {

bool StaffWork::IsCarWaitingUnattended(const GameManager& gm) {
    static std::vector<Pump*> pumps;  // asked every frame: the list keeps its memory
    gm.GetOccupiedPumps(pumps);
    for (Pump* p : pumps) {
        PumpPlayerLocation* pad = p->GetPlayerLocation();
        if (!pad || !p->currentVehicle || !p->IsPistolInPlace() || p->GetAttachedVehicleToPistol()) continue;
        bool approached = false;
        // Destinations are compared by address, so the assistant must be heading for this very pad
        // transform, and only the Run state counts as approaching.
        for (const engine::Ref<Assistant>& a : gm.assistants)
            if (a && a->state == EAssistantState::Run && a->controller && a->controller->destination.get() == &pad->transform())
                approached = true;
        if (!approached) return true;
    }
    return false;
}

}  // namespace game
