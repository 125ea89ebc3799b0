/*
 * Offers the rush hour when the player enters; the offer's callback then hides the pad,
 * celebrates, starts the rush on the level and sets a timer that brings the pad back. The rest is
 * counted from the activation, so its 120 seconds by default run alongside the rush hour, not
 * after it.
 */
#include "construction/RushHourArea.h"

#include "core/Level.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/UIOffer.h"

namespace game {

void RushHourArea::Update() { KeepForCohort(Cohort); }

void RushHourArea::OnTriggerEnter(engine::Collider& other) {
    // A step's trigger reports can come before the pad's first frame.
    if (!other.gameObject().CompareTag(engine::ETag::Player) || !KeepForCohort(Cohort)) return;
    UIOffer* offer = UIOffer::singleton.get();
    Level* level = Level::singleton.get();
    if (!offer || !level) return;
    engine::Ref<RushHourArea> self = this;
    offer->Open("START VIP RUSH HOUR FOR {duration}!", level->rushHourDuration, [self] {
        if (self) self->OnActivation();
    });
}

void RushHourArea::OnActivation() {
    // With the collider off, the pad cannot make a second offer during its rest.
    if (collider) collider->SetEnabled(false);
    if (content) {
        content->SetActive(false);
        Celebrate(content->transform().position());
    } else {
        Celebrate(transform().position());
    }
    if (Level* level = Level::singleton.get()) level->EnableRushHour();
    Invoke("OnReactivation", [this] { OnReactivation(); }, static_cast<float>(cooldownOnActivation));
}

void RushHourArea::OnReactivation() {
    if (collider) collider->SetEnabled(true);
    if (content) content->SetActive(true);
}

FORECOURT_TYPE(RushHourArea, OfferPad) {
    t.Field("cooldownOnActivation", &RushHourArea::cooldownOnActivation).Unit("s");
}

}  // namespace game
