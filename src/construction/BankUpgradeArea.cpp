/*
 * Opens the window for this pad's bank after a delay and closes it on leaving, with one flag
 * shared by the two triggers and the waiting coroutine.
 */
#include "construction/BankUpgradeArea.h"

#include "construction/WindowPadArea.h"
#include "core/Vibration.h"
#include "economy/Bank.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/UIBankUpgrades.h"

namespace game {

void BankUpgradeArea::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayerCollider(other)) return;
    isPlayerWithinArea = true;
    StartCoroutine("OpenAfterDelay", OpenAfterDelay());
}

engine::Coroutine BankUpgradeArea::OpenAfterDelay() {
    co_await engine::WaitForSeconds{OpenDelay};
    // Read again after the wait: a player who came and left within 0.5 s has cleared it.
    if (!isPlayerWithinArea) co_return;
    if (UIBankUpgrades* w = UIBankUpgrades::singleton.get()) w->Open(bank.get());
    Vibration::LightImpact();
}

void BankUpgradeArea::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayerCollider(other)) return;
    isPlayerWithinArea = false;
    if (UIBankUpgrades* w = UIBankUpgrades::singleton.get()) w->Close();
}

FORECOURT_TYPE(BankUpgradeArea, engine::Behaviour) { t.Field("bank", &BankUpgradeArea::bank); }

}  // namespace game
