/*
 * Chooses where an oil assistant goes next from its load and the barrels on offer. Once the
 * assistant and the manager are found, each ChooseTarget call starts afresh and ends in one
 * SetDestination or GoHome, refilling the scratch lists from the GameManager as it needs them.
 */
#include "staff/OilAssistantController.h"

#include "core/GameManager.h"
#include "oil/Barrel.h"
#include "oil/Container.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/EntityBackpack.h"
#include "player/Player.h"
#include "staff/OilAssistant.h"

namespace game {

float OilAssistantController::HiredSpeed() const {
    LevelCache* c = Profile::instance().levelCache();
    return c ? c->oilAssistantSpeed : 1.5f;
}

void OilAssistantController::ChooseTarget() {
    Assistant* owner = assistant.get();
    OilAssistant* a = owner ? owner->AsOilAssistant() : nullptr;
    GameManager* gm = GameManager::singleton.get();
    if (!a || !gm) return;
    if (OilAssistant::IsStationDryWhilePlayerFills()) {
        GoHome();
        return;
    }
    EntityBackpack* backpack = a->backpack.get();
    const bool empty = !backpack || backpack->IsEmpty();
    const bool full = backpack && backpack->IsFull();
    std::vector<Barrel*>& barrels = barrels_;
    gm->GetPickableBarrels(barrels);

    // With 2 of 5 slots filled it goes on collecting while barrels remain and turns to the tanks
    // when none do; an empty backpack with no barrels falls through to GoHome below.
    if ((barrels.empty() && !empty) || full) {
        gm->GetAttendableContainers(tanks_);
        for (Container* tank : tanks_) {
            engine::Transform* spot = tank->assistantDestination.get();
            // Spots another assistant is bound for are passed over, so two don't head for one
            // tank.
            if (!spot || gm->HasAssistantWithSameDestination(a, spot)) continue;
            SetDestination(spot);
            return;
        }
        GoHome();
        return;
    }
    for (Barrel* b : barrels) {
        if (gm->HasAssistantWithSameDestination(a, &b->transform())) continue;
        SetDestination(&b->transform());
        return;
    }
    GoHome();
}

FORECOURT_TYPE(OilAssistantController, AssistantController) {}

}  // namespace game
