/*
 * Runs the pad's cycle: the player's entry opens the offer, its callback spawns the assistant and
 * sets isActive, and a timer clears the flag after 150 seconds. Update copies the flag to the
 * content and the collider on each frame, so the hiring code only has to change the flag.
 */
#include "construction/ExtraAssistant.h"

#include "core/GameManager.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/UIOffer.h"

namespace game {

void ExtraAssistant::Update() {
    if (!KeepForCohort(Cohort)) return;
    if (content) content->SetActive(!isActive);
    if (collider) collider->SetEnabled(!isActive);
}

void ExtraAssistant::OnTriggerEnter(engine::Collider& other) {
    // A step's trigger reports can come before the pad's first frame.
    if (!other.gameObject().CompareTag(engine::ETag::Player) || !KeepForCohort(Cohort)) return;
    UIOffer* offer = UIOffer::singleton.get();
    if (!offer) return;
    // The callback can run long after this call has returned, so it keeps a Ref and tests it
    // before hiring.
    engine::Ref<ExtraAssistant> self = this;
    offer->Open("HIRE EXTRA ASSISTANT FOR {duration}", ExtraDuration, [self] {
        if (self) self->Hire();
    });
}

void ExtraAssistant::Hire() {
    if (GameManager* gm = GameManager::singleton.get()) gm->SpawnAssistant(type, spawnLocation.get(), true, nullptr);
    OnHire();
    Celebrate(spawnLocation ? spawnLocation->position() : transform().position());
}

void ExtraAssistant::OnHire() {
    isActive = true;
    Invoke("Reactivate", [this] { Reactivate(); }, static_cast<float>(ExtraDuration));
}

FORECOURT_TYPE(ExtraAssistant, OfferPad) {
    t.Field("spawnLocation", &ExtraAssistant::spawnLocation);
    t.Field("type", &ExtraAssistant::type);
    t.Field("isActive", &ExtraAssistant::isActive);
    t.Method("OnHire", &ExtraAssistant::OnHire);
    t.Method("Reactivate", &ExtraAssistant::Reactivate);
}

}  // namespace game
