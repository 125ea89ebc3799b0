/*
 * Turns the player's trigger contacts into a talk: entry fetches potential companies from the
 * owning billboard and hands them to the shared offer window with two callbacks, exit closes that
 * window. A deal taken starts the campaign, a talk closed without one starts the cooldown.
 */
#include "quests/BillboardArea.h"

#include "platform/reflect/TypeRegistry.h"
#include "quests/Billboard.h"
#include "quests/UIBillboardClient.h"

namespace game {

Billboard* BillboardArea::Owner() {
    // Looked up on first use and then kept.
    if (!billboard) billboard = gameObject().GetComponentInParent<Billboard>();
    return billboard.get();
}

void BillboardArea::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag(engine::ETag::Player)) return;
    Billboard* b = Owner();
    UIBillboardClient* window = UIBillboardClient::singleton.get();
    if (!b || !window) return;
    // The window keeps both callbacks, so they hold a reference and check it when they run.
    engine::Ref<Billboard> self(b);
    window->Open(b->GetPotentialCompanies(), [self] {
        if (Billboard* x = self.get()) x->StartAdvertising();
    }, [self] {
        if (Billboard* x = self.get()) x->StartClientCooldown();
    });
}

void BillboardArea::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag(engine::ETag::Player)) return;
    // After a deal the window is already shut; closing again would start a cooldown.
    if (UIBillboardClient* window = UIBillboardClient::singleton.get(); window && window->IsOpen()) window->Close();
}

FORECOURT_TYPE(BillboardArea, engine::Behaviour) {
    t.Field("billboard", &BillboardArea::billboard).Doc("the billboard it talks for; its parent's when unset");
}

}  // namespace game
