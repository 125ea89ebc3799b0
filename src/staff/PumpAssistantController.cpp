/*
 * Decides where a pump assistant walks and limits how long it may keep a nozzle. Update runs two
 * clocks, one for holding and one for idling, while ChooseTarget picks a destination; both start
 * from the assistant's currentPistol, so clearing that pointer also changes the next choice. The
 * idle clock feeds a figure in StaffWork and has no influence on where the assistant goes.
 */
#include "staff/PumpAssistantController.h"

#include <algorithm>

#include "core/GameManager.h"
#include "fuel/Pistol.h"
#include "fuel/Pump.h"
#include "fuel/PumpPlayerLocation.h"
#include "fuel/VehicleArea.h"
#include "persistence/Profile.h"
#include "platform/core/Time.h"
#include "platform/reflect/TypeRegistry.h"
#include "staff/PumpAssistant.h"
#include "staff/StaffWork.h"
#include "traffic/BaseVehicle.h"

namespace game {

PumpAssistant* PumpAssistantController::Owner() const {
    Assistant* a = assistant.get();
    return a ? a->AsPumpAssistant() : nullptr;
}

float PumpAssistantController::HiredSpeed() const {
    LevelCache* c = Profile::instance().levelCache();
    return c ? c->pumpAssistantSpeed : 2.5f;
}

void PumpAssistantController::Update() {
    PumpAssistant* a = Owner();
    Pistol* held = a ? a->currentPistol.get() : nullptr;
    // Has to come before the empty-handed return below, because only an assistant without a nozzle
    // can count as idle.
    WatchIdleness(a, held);
    if (!held) {
        pistolHoldTime = 0.0f;
        return;
    }
    pistolHoldTime += engine::Time::deltaTime;
    // With the default 6 s and frames of 0.5 s, the twelfth frame reaches 6.0 and the nozzle goes
    // back.
    if (pistolHoldTime < maxPistolHoldTime) return;
    // Nobody to hand it to in time: hang it back so the player or another assistant can.
    a->currentPistol = nullptr;
    if (Pump* p = held->pump.get()) p->PutBackPistol();
    pistolHoldTime = 0.0f;
}

void PumpAssistantController::WatchIdleness(const PumpAssistant* a, const Pistol* held) {
    GameManager* gm = GameManager::singleton.get();
    const bool idle = a && !held && a->state == EAssistantState::Idle && gm && gm->IsInProgress();
    if (idle && StaffWork::IsCarWaitingUnattended(*gm)) {
        // Measures one unbroken stretch: waits of 3 s and 2 s with a break between them leave the
        // maximum at 3 s, not 5 s.
        idleWhileCarWaits_ += engine::Time::deltaTime;
        StaffWork::longestIdleWhileCarWaits = std::max(StaffWork::longestIdleWhileCarWaits, idleWhileCarWaits_);
    } else {
        idleWhileCarWaits_ = 0.0f;
    }
}

void PumpAssistantController::ChooseTarget() {
    PumpAssistant* a = Owner();
    GameManager* gm = GameManager::singleton.get();
    if (!a || !gm) return;

    if (Pistol* held = a->currentPistol.get()) {
        Pump* p = held->pump.get();
        if (!p) return;
        BaseVehicle* v = p->currentVehicle.get();
        PumpPlayerLocation* pad = p->GetPlayerLocation();
        // A nozzle that already has a vehicle, or whose pump has lost its vehicle, sends the
        // assistant to the pump's pad. Otherwise it walks to the vehicle's area to deliver.
        if (held->currentVehicle || !v) {
            if (pad) SetDestination(&pad->transform());
        } else if (v->area) {
            SetDestination(&v->area->transform());
        }
        return;
    }

    // Without oil no new nozzle is fetched, but one already in hand was dealt with above.
    if (gm->oilAmount > 0) {
        std::vector<Pump*>& pumps = pumps_;
        gm->GetOccupiedPumps(pumps);
        const engine::Vector3 at = transform().position();
        std::sort(pumps.begin(), pumps.end(), [&](const Pump* x, const Pump* y) {
            return engine::Vector3::Distance(x->transform().position(), at) < engine::Vector3::Distance(y->transform().position(), at);
        });
        for (Pump* p : pumps) {
            PumpPlayerLocation* pad = p->GetPlayerLocation();
            if (!pad || p->GetAttachedVehicleToPistol() || !p->IsPistolInPlace()) continue;
            // Keeps two assistants from walking to the same pad; the loop then tries the next
            // nearest pump.
            if (gm->HasAssistantWithSameDestination(a, &pad->transform())) continue;
            SetDestination(&pad->transform());
            return;
        }
    }
    GoHome();
}

FORECOURT_TYPE(PumpAssistantController, AssistantController) {
    t.Field("maxPistolHoldTime", &PumpAssistantController::maxPistolHoldTime).Unit("s");
}

}  // namespace game
