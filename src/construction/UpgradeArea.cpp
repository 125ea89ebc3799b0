#include "construction/UpgradeArea.h"

#include "core/GameManager.h"
#include "core/Vibration.h"
#include "platform/reflect/TypeRegistry.h"
#include "player/CameraTravelManager.h"
#include "player/Player.h"
#include "ui/UIBankUpgrades.h"
#include "ui/UIUpgrades.h"

namespace game {

bool IsPlayerCollider(const engine::Collider& other) { return other.gameObject().GetComponentInParent<Player>() != nullptr; }

void WindowPadArea::Start() {
    if (GameManager* gm = GameManager::singleton.get(); gm && gm->cameraTravelManager)
        gm->cameraTravelManager->Trigger(Travel());
}

void WindowPadArea::OnTriggerEnter(engine::Collider& other) {
    if (!IsPlayerCollider(other)) return;
    OpenWindow();
    Vibration::LightImpact();
}

void WindowPadArea::OnTriggerExit(engine::Collider& other) {
    if (!IsPlayerCollider(other)) return;
    CloseWindow();
    Vibration::LightImpact();
}

void UpgradeArea::OpenWindow() {
    if (UIUpgrades* w = UIUpgrades::singleton.get()) w->Open();
}
void UpgradeArea::CloseWindow() {
    if (UIUpgrades* w = UIUpgrades::singleton.get()) w->Close();
}
void BarrelUpgradeArea::OpenWindow() {
    if (UIBarrelUpgrades* w = UIBarrelUpgrades::singleton.get()) w->Open();
}
void BarrelUpgradeArea::CloseWindow() {
    if (UIBarrelUpgrades* w = UIBarrelUpgrades::singleton.get()) w->Close();
}
void CustomerUpgradeArea::OpenWindow() {
    if (UICustomerUpgrades* w = UICustomerUpgrades::singleton.get()) w->Open();
}
void CustomerUpgradeArea::CloseWindow() {
    if (UICustomerUpgrades* w = UICustomerUpgrades::singleton.get()) w->Close();
}

FORECOURT_TYPE(UpgradeArea, engine::Behaviour) {}
FORECOURT_TYPE(BarrelUpgradeArea, engine::Behaviour) {}
FORECOURT_TYPE(CustomerUpgradeArea, engine::Behaviour) {}

}  // namespace game
