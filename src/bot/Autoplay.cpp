#include "bot/Autoplay.h"

#include <cstdio>
#include <cstdlib>

#include "core/GameManager.h"
#include "economy/BankPickupSensor.h"
#include "economy/MoneyPile.h"
#include "fuel/Pistol.h"
#include "fuel/Pump.h"
#include "fuel/PumpPlayerLocation.h"
#include "oil/Barrel.h"
#include "oil/BarrelDropOffArea.h"
#include "oil/Container.h"
#include "player/EntityBackpack.h"
#include "player/PlayerLook.h"
#include "traffic/BaseVehicle.h"
#include "traffic/VehiclePath.h"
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
    static const bool trace = std::getenv("FORECOURT_BOT_TRACE") != nullptr;
    if (trace && frame_ % 60 == 0)
        if (Player* p = Player::singleton.get()) {
            Vector3 at = p->transform().position();
            std::fprintf(stderr, "bot %6d %-18s player (%.1f, %.1f, %.1f) nozzle %s\n", frame_, goal_.c_str(), at.x, at.y, at.z,
                         p->GetCurrentPistol() ? "yes" : "no");
            if (GameManager* g = GameManager::singleton.get()) std::fprintf(stderr, "    oil %d tanks %zu barrels %d/%zu\n", g->oilAmount, g->containers.size(), g->GetActiveBarrelCount(), g->barrels.size());
            for (BaseVehicle* v : world_->FindObjectsOfType<BaseVehicle>()) {
                Vector3 vp = v->transform().position();
                std::fprintf(stderr, "    vehicle %s at (%.1f, %.1f) pump %s\n", v->gameObject().name().c_str(), vp.x, vp.z,
                             v->currentPump ? v->currentPump->gameObject().name().c_str() : "-");
            }
        }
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
    if (HaulBarrels(*gm)) return;
    if (EmptyBanks(false)) return;
    if (!Player::singleton->GetCurrentPistol() && shopping_.Step(goal_, [this](const Vector3& at, float within) { Steer(at, within); }))
        return;
    if (ServeVehicles(*gm)) return;
    if (EmptyBanks(true)) return;
    goal_ = "idle";
    Release();
}

// Takes a nozzle to the car waiting at its pump. The pump body stands between its pickup pad
// and the lane, so carried nozzles go round it by a point beside the pump.
bool Autoplay::ServeVehicles(GameManager& gm) {
    Player* p = Player::singleton.get();
    if (Pistol* carried = p->GetCurrentPistol()) {
        Pump* pump = carried->pump.get();
        BaseVehicle* v = pump ? pump->currentVehicle.get() : nullptr;
        if (!pump || !v) {
            goal_ = "wait with nozzle";
            Release();
            return true;
        }
        goal_ = "plug nozzle";
        Vector3 pumpAt = pump->transform().position();
        Vector3 side = pumpAt + pump->transform().right() * 1.6f;
        Vector3 at = p->transform().position();
        bool pastPump = Vector3::Dot(at - pumpAt, v->transform().position() - pumpAt) > 0.5f;
        Steer(pastPump ? v->transform().position() : Vector3(side.x, 0, side.z) + (v->transform().position() - pumpAt).normalized() * 1.2f, 0.3f);
        return true;
    }
    for (const auto& path : gm.paths) {
        if (!path) continue;
        for (const auto& pumpRef : path->pumps) {
            Pump* pump = pumpRef.get();
            if (!pump || !pump->gameObject().activeInHierarchy() || Pump::IsEmpty()) continue;
            BaseVehicle* v = pump->currentVehicle.get();
            if (!v || !pump->IsPistolInPlace() || pump->GetAttachedVehicleToPistol()) continue;
            PumpPlayerLocation* pad = pump->GetPlayerLocation();
            if (!pad) continue;
            goal_ = "take nozzle";
            Vector3 padAt = pad->transform().position();
            // Standing on the pad from earlier does not count: step off and on again.
            if (Vector3::Distance(p->transform().position(), padAt) < 0.3f && ++onPadFrames_ > 30) {
                Steer(padAt + Vector3(0, 0, 2.5f), 0.1f);
                if (onPadFrames_ > 60) onPadFrames_ = 0;
                return true;
            }
            Steer(padAt, 0.15f);
            return true;
        }
    }
    onPadFrames_ = 0;
    return false;
}

bool Autoplay::EmptyBanks(bool evenIfNotFull) {
    Player* p = Player::singleton.get();
    if (p->GetCurrentPistol() || (p->look && p->look->isTraveling)) return false;
    const Vector3 at = p->transform().position();
    BankPickupSensor* best = nullptr;
    float bestDistance = 0.0f;
    for (BankPickupSensor* sensor : world_->FindObjectsOfType<BankPickupSensor>()) {
        Bank* bank = sensor->bank.get();
        if (!bank || bank->currentAmount <= 0.0f) continue;
        if (!bank->IsFull() && !(evenIfNotFull && bank->currentAmount >= static_cast<float>(bank->GetChargeAmount()))) continue;
        const float d = Vector3::Distance(sensor->transform().position(), at);
        if (!best || d < bestDistance) {
            best = sensor;
            bestDistance = d;
        }
    }
    if (!best) return false;
    const Vector3 target = best->transform().position();
    if (stepOffFrames_ == 0 && bestDistance < 0.3f) {
        stepOffFrames_ = 45;
        stepOffTarget_ = target + Vector3(0, 0, -2.5f);
    }
    if (stepOffFrames_ > 0) {
        --stepOffFrames_;
        goal_ = "step off bank";
        Steer(stepOffTarget_, 0.1f);
        return true;
    }
    goal_ = "empty bank";
    Steer(target, 0.2f);
    return true;
}

bool Autoplay::HaulBarrels(GameManager& gm) {
    Player* p = Player::singleton.get();
    EntityBackpack* backpack = p->backpack.get();
    if (!backpack || p->GetCurrentPistol()) return false;
    if (p->look && p->look->isTraveling) {
        goal_ = "watch tour";
        Release();
        return true;
    }
    std::vector<Container*> tanks = gm.GetAttendableContainers();
    const bool low = !tanks.empty() && tanks.front()->amount < 30.0f;
    if (!hauling_) {
        if (!low || gm.GetActiveBarrelCount() == 0) return false;
        hauling_ = true;
    }
    if (backpack->IsEmpty() && (gm.GetActiveBarrelCount() == 0 || !low)) {
        hauling_ = false;
        return false;
    }
    if (!backpack->IsFull() && gm.GetActiveBarrelCount() > 0 && p->GetDropOffAreas().empty()) {
        // Nearest barrel on the pile.
        Barrel* best = nullptr;
        float bestDistance = 0.0f;
        for (Barrel* b : gm.GetPickableBarrels()) {
            float d = Vector3::Distance(b->transform().position(), p->transform().position());
            if (!best || d < bestDistance) {
                best = b;
                bestDistance = d;
            }
        }
        if (best && (backpack->IsEmpty() || tanks.empty() || !tanks.front()->dropOffArea ||
                     tanks.front()->dropOffArea->GetAvailableBarrelLocation() == nullptr || backpack->GetFirstEmptySlot())) {
            goal_ = "pick barrels";
            Steer(best->transform().position(), 0.05f);
            return true;
        }
    }
    Container* tank = tanks.empty() ? nullptr : tanks.front();
    BarrelDropOffArea* area = tank ? tank->dropOffArea.get() : nullptr;
    if (!area || backpack->IsEmpty()) {
        hauling_ = false;
        return false;
    }
    goal_ = "drop barrels";
    Steer(area->transform().position(), 0.3f);
    return true;
}

}  // namespace game
