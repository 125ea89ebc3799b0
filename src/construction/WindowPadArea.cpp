/*
 * Drives a window pad through hooks that derived classes fill in: Start asks for the tour named by
 * Travel, and the player's entering and leaving call OpenWindow and CloseWindow, each followed by
 * a light vibration.
 */
#include "construction/WindowPadArea.h"

#include "core/GameManager.h"
#include "core/Vibration.h"
#include "player/CameraTravelManager.h"
#include "player/Player.h"

namespace game {

// A collider on a child of the player's object matches as well.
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

}  // namespace game
