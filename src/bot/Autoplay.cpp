#include "bot/Autoplay.h"

#include "core/GameManager.h"
#include "economy/MoneyPile.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Joystick.h"
#include "player/Player.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

Autoplay::Autoplay() : world_(&engine::World::current()) { world_->AddSystem(this); }

Autoplay::~Autoplay() {
    engine::Joystick::SetScriptedInput(std::nullopt);
    if (engine::World::instance() == world_) world_->RemoveSystem(this);
}

void Autoplay::Tap() {
    // A quick tap in the upper middle of the screen, away from any button.
    Vector2 at(static_cast<float>(engine::Screen::width) * 0.5f, static_cast<float>(engine::Screen::height) * 0.6f);
    engine::Input::FeedTouch(0, engine::TouchPhase::Began, at);
    engine::Input::FeedTouch(0, engine::TouchPhase::Ended, at);
}

void Autoplay::Release() { engine::Joystick::SetScriptedInput(Vector2(0, 0)); }

void Autoplay::Steer(const Vector3& target, float arriveWithin) {
    Player* p = Player::singleton.get();
    if (!p) return;
    Vector3 d = target - p->transform().position();
    d.y = 0;
    if (d.magnitude() <= arriveWithin) {
        Release();
        return;
    }
    Vector3 n = d.normalized();
    engine::Joystick::SetScriptedInput(Vector2(n.x, n.z));
}

void Autoplay::PreUpdate() {
    ++frame_;
    GameManager* gm = GameManager::singleton.get();
    if (!gm || !Player::singleton) return;
    if (gm->IsWaiting()) {
        if (!tapped_ && frame_ > 5) {
            Tap();
            tapped_ = true;
        }
        return;
    }
    tapped_ = false;
    if (!gm->IsInProgress()) {
        Release();
        return;
    }
    for (MoneyPile* pile : world_->FindObjectsOfType<MoneyPile>()) {
        if (pile->isPickedUp) continue;
        goal_ = "money pile";
        Steer(pile->transform().position(), 0.2f);
        return;
    }
    goal_ = "idle";
    Release();
}

}  // namespace game
