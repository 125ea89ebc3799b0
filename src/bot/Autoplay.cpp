#include "bot/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bot/AircraftService.h"
#include "bot/CableLaying.h"
#include "construction/BaseBuildArea.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "core/MoveLevelArea.h"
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
#include "player/PlayerController.h"
#include "traffic/BaseVehicle.h"
#include "traffic/VehiclePath.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Joystick.h"
#include "player/Player.h"
#include "persistence/Profile.h"
#include "platform/ui/Button.h"
#include "ui/UIVictoryWindow.h"
#include "monetization/GetMoney.h"
#include "monetization/TuHaoMoney.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

Autoplay::Autoplay() : world_(&engine::World::current()), steer_([this](const Vector3& at, float within) { Steer(at, within); }) {
    world_->AddSystem(this);
}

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

Vector3 Autoplay::Route(const Vector3& target) const {
    Player* p = Player::singleton.get();
    GameManager* gm = GameManager::singleton.get();
    if (!p || !gm) return target;
    const Vector3 at = p->transform().position();
    // A waiting car is a wall, and it waits for the player standing in front of it: cross a
    // lane only where no car is near.
    for (const auto& path : gm->paths) {
        if (!path) continue;
        const float laneZ = path->transform().position().z;
        const bool fromSouth = at.z < laneZ;
        if (fromSouth == (target.z < laneZ)) continue;
        std::vector<float>& cars = cars_;
        cars.clear();
        vehicleList_.Fill(vehicles_);
        for (BaseVehicle* v : vehicles_)
            if (std::abs(v->transform().position().z - laneZ) < 2.0f) cars.push_back(v->transform().position().x);
        auto isFree = [&](float x) {
            return std::none_of(cars.begin(), cars.end(), [x](float c) { return std::abs(c - x) < 4.0f; });
        };
        const float t = std::abs(target.z - at.z) > 1e-3f ? (laneZ - at.z) / (target.z - at.z) : 0.0f;
        const float straight = at.x + (target.x - at.x) * t;
        float crossX = straight;
        for (float step = 0.0f; step < 40.0f; step += 1.0f) {
            if (isFree(straight + step)) {
                crossX = straight + step;
                break;
            }
            if (isFree(straight - step)) {
                crossX = straight - step;
                break;
            }
        }
        const float side = fromSouth ? -1.0f : 1.0f;
        if (std::abs(at.x - crossX) > 1.0f && std::abs(crossX - straight) > 0.5f) return Vector3(crossX, at.y, laneZ + side * 2.2f);
        if (std::abs(crossX - straight) <= 0.5f) return target;  // the straight way is free
        return Vector3(crossX, at.y, laneZ - side * 2.8f);
    }
    return target;
}

void Autoplay::Steer(const Vector3& goal, float arriveWithin) {
    Player* p = Player::singleton.get();
    if (!p) return;
    Level* level = Level::singleton.get();
    const Vector3 open = level && level->playerSpawnLocation ? level->playerSpawnLocation->position() : Vector3::zero;
    const Vector3 leg = unstick_.Adjust(p->transform().position(), goal, open);
    const Vector3 target = Route(leg);
    const bool via = target != goal;
    Vector3 d = target - p->transform().position();
    d.y = 0;
    if (!via && d.magnitude() <= arriveWithin) {
        unstick_.Arrived();
        Release();
        return;
    }
    const Vector3 at = p->transform().position();
    Vector3 n = unstick_.Direction(at, d, p->controller && p->controller->CanMove());
    n = AvoidExits(at, n);
    engine::Joystick::SetScriptedInput(Vector2(n.x, n.z));
}

// An exit to another level is a door, not floor: a detour or a sidestep over one would take the
// bot out of the level it is playing.
Vector3 Autoplay::AvoidExits(const Vector3& at, const Vector3& n) {
    exitList_.Fill(exits_);
    exitAreas_.clear();
    for (MoveLevelArea* exit : exits_)
        if (engine::Collider* c = exit->GetComponent<engine::Collider>(); c && c->enabled()) exitAreas_.push_back(c->bounds());
    return AvoidAreas(at, n, exitAreas_);
}

Vector3 Autoplay::AvoidAreas(const Vector3& at, const Vector3& n, const std::vector<engine::Bounds>& areas) {
    for (const engine::Bounds& trigger : areas) {
        engine::Bounds touching = trigger;
        touching.Expand(Vector3(0.8f, 0, 0.8f));  // the player's width: inside it the trigger has fired
        engine::Bounds near = touching;
        near.Expand(Vector3(1.2f, 0, 1.2f));
        const Vector3 ahead(at.x + n.x, near.center.y, at.z + n.z);
        const Vector3 here(at.x, near.center.y, at.z);
        if (!near.Contains(ahead) || touching.Contains(here)) continue;
        // Along the edge, on the side away from the middle.
        Vector3 along(-n.z, 0, n.x);
        if (Vector3::Dot(along, at - near.center) < 0) along = along * -1.0f;
        return along;
    }
    return n;
}

void Autoplay::PreUpdate() {
    ++frame_;
    static const bool trace = std::getenv("FORECOURT_BOT_TRACE") != nullptr;
    if (trace && frame_ % 60 == 0)
        if (Player* p = Player::singleton.get()) {
            Vector3 at = p->transform().position();
            std::fprintf(stderr, "bot %6d %-18s player (%.1f, %.1f, %.1f) nozzle %s\n", frame_, goal_.c_str(), at.x, at.y, at.z,
                         p->GetCurrentPistol() && p->GetCurrentPistol()->pump ? p->GetCurrentPistol()->pump->gameObject().name().c_str() : "no");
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
    if (gm->IsVictory()) {
        goal_ = "victory";
        Release();
        ContinueAfterVictory();
        return;
    }
    victoryFrames_ = 0;
    if (!gm->IsInProgress()) {
        Release();
        return;
    }
    // How much of the last two minutes or so went on barrels: the shopping hires for that.
    haulShare_ += ((hauling_ ? 1.0f : 0.0f) - haulShare_) / (60.0f * 120.0f);
    if (AnswerRewardWindow()) {
        goal_ = "reward window";
        Release();
        return;
    }
    windowFrames_ = 0;
    if (quests_.ClaimQuests(goal_)) {
        Release();
        return;
    }
    pileList_.Fill(piles_);
    for (MoneyPile* pile : piles_) {
        if (pile->isPickedUp) continue;
        goal_ = "money pile";
        Steer(pile->transform().position(), 0.2f);
        return;
    }
    if (cables_.Step(goal_, steer_)) return;
    if (!Player::singleton->GetCurrentPistol() && PayBuildSpot()) return;
    // A purchase is a short trip that takes chores off the bot: it goes before them, or the
    // chores it would hand to staff keep it from ever getting to the pad.
    if (!Player::singleton->GetCurrentPistol() && shopping_.Step(goal_, steer_, haulShare_))
        return;
    if (HaulBarrels(*gm)) return;
    if (EmptyBanks(false)) return;
    if (!Player::singleton->GetCurrentPistol() && quests_.TakeDeals(goal_, steer_))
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
            // A car may have gone to another pump meanwhile: after a while the nozzle goes back.
            PumpPlayerLocation* pad = pump ? pump->GetPlayerLocation() : nullptr;
            if (++nozzleIdleFrames_ < 120 || !pad) {
                goal_ = "wait with nozzle";
                Release();
                return true;
            }
            goal_ = "return nozzle";
            StepOnto(pad->transform().position());
            return true;
        }
        nozzleIdleFrames_ = 0;
        goal_ = "plug nozzle";
        Vector3 pumpAt = pump->transform().position();
        Vector3 side = pumpAt + pump->transform().right() * 1.6f;
        Vector3 at = p->transform().position();
        bool pastPump = Vector3::Dot(at - pumpAt, v->transform().position() - pumpAt) > 0.5f;
        Steer(pastPump ? v->transform().position() : Vector3(side.x, 0, side.z) + (v->transform().position() - pumpAt).normalized() * 1.2f, 0.3f);
        return true;
    }
    // The nearest waiting vehicle, whichever lane or pad it is on.
    PumpPlayerLocation* nearest = nullptr;
    float nearestDistance = 0.0f;
    ServablePumps(gm, pumps_);
    for (Pump* pump : pumps_) {
        if (!pump->gameObject().activeInHierarchy() || Pump::IsEmpty()) continue;
        BaseVehicle* v = pump->currentVehicle.get();
        if (!v || !pump->IsPistolInPlace() || pump->GetAttachedVehicleToPistol()) continue;
        PumpPlayerLocation* pad = pump->GetPlayerLocation();
        if (!pad) continue;
        float d = Vector3::Distance(pad->transform().position(), p->transform().position());
        if (!nearest || d < nearestDistance) {
            nearest = pad;
            nearestDistance = d;
        }
    }
    if (!nearest) {
        onPadFrames_ = 0;
        return false;
    }
    goal_ = "take nozzle";
    StepOnto(nearest->transform().position());
    return true;
}

void Autoplay::StepOnto(const Vector3& padAt) {
    Player* p = Player::singleton.get();
    // Standing on the pad from earlier does not count: step well off and on again.
    if (padStepOffFrames_ > 0) {
        --padStepOffFrames_;
        Steer(padAt + Vector3(0, 0, 2.5f), 0.1f);
        return;
    }
    // Anywhere inside the pad counts: a pump built under the bot hands it the nozzle where it
    // stands, and short of the middle it would keep edging in for ever.
    if (Vector3::Distance(p->transform().position(), padAt) < 0.6f && ++onPadFrames_ > 30) {
        onPadFrames_ = 0;
        padStepOffFrames_ = 50;
    }
    Steer(padAt, 0.15f);
}

bool Autoplay::PayBuildSpot() {
    Player* p = Player::singleton.get();
    const int dollars = Profile::instance().dollars;
    BaseBuildArea* best = nullptr;
    spotList_.Fill(spots_);
    for (BaseBuildArea* spot : spots_) {
        if (spot->isBuilt || spot->isHidden || spot->amountLeft > dollars || !spot->collider || !spot->collider->enabled()) continue;
        if (!best || spot->amountLeft < best->amountLeft) best = spot;
    }
    if (!best) return false;
    goal_.assign("pay ").append(best->gameObject().name());  // in place: asked every frame
    if (p->look && p->look->isTraveling) {
        Release();
        return true;
    }
    Steer(best->transform().position(), 0.3f);
    return true;
}

void Autoplay::ContinueAfterVictory() {
    UIVictoryWindow* window = UIVictoryWindow::instance.get();
    if (!window || !UIVictoryWindow::IsOpen() || ++victoryFrames_ < 90) return;
    victoryFrames_ = 0;
    if (engine::Button* b = window->panel->GetComponentInChildren<engine::Button>()) b->Click();
}

// An open cash offer or gift holds the joystick; the bot reads it for a moment, then takes it
// by video when one is offered, else with the plain button once that shows.
bool Autoplay::AnswerRewardWindow() {
    RewardWindow* open = nullptr;
    if (GetMoney* offer = GetMoney::singleton.get(); offer && offer->IsShown()) open = offer;
    if (TuHaoMoney* gift = TuHaoMoney::singleton.get(); gift && gift->IsShown()) open = gift;
    if (!open) return false;
    if (++windowFrames_ < 45) return true;
    engine::Button* b = open->doubleGet.get();
    if (!b || !b->gameObject().activeInHierarchy()) b = open->one.get();
    if (b && b->gameObject().activeInHierarchy()) {
        b->Click();
        windowFrames_ = 0;
    }
    return true;
}

bool Autoplay::EmptyBanks(bool evenIfNotFull) {
    Player* p = Player::singleton.get();
    if (p->GetCurrentPistol() || (p->look && p->look->isTraveling)) return false;
    const Vector3 at = p->transform().position();
    BankPickupSensor* best = nullptr;
    float bestDistance = 0.0f;
    sensorList_.Fill(sensors_);
    for (BankPickupSensor* sensor : sensors_) {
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
    std::vector<Container*>& tanks = tanks_;
    gm.GetAttendableContainers(tanks);
    // Pumps drain the tanks one after another, so what matters is the oil left in all of them.
    const bool low = !tanks.empty() && gm.oilAmount < lowOil;
    if (!hauling_) {
        if (!low || (gm.GetActiveBarrelCount() == 0 && backpack->IsEmpty())) return false;
        hauling_ = true;
        dropping_ = false;
    }
    // Fill up first, then empty the whole backpack into one tank: the truck refills the pile
    // a barrel at a time, and going back for each one wastes the trip.
    if (!dropping_) {
        if (!backpack->IsFull() && gm.GetActiveBarrelCount() > 0) {
            Barrel* best = nullptr;
            float bestDistance = 0.0f;
            gm.GetPickableBarrels(barrels_);
            for (Barrel* b : barrels_) {
                float d = Vector3::Distance(b->transform().position(), p->transform().position());
                if (!best || d < bestDistance) {
                    best = b;
                    bestDistance = d;
                }
            }
            if (best) {
                goal_ = "pick barrels";
                Steer(best->transform().position(), 0.05f);
                return true;
            }
        }
        if (backpack->IsEmpty()) {
            hauling_ = false;
            return false;
        }
        dropping_ = true;
        target_ = tanks.empty() ? nullptr : tanks.front();
    }
    if (backpack->IsEmpty() || tanks.empty()) {
        hauling_ = false;
        dropping_ = false;
        return false;
    }
    if (!target_ || target_->IsFull()) target_ = tanks.front();
    BarrelDropOffArea* area = target_->dropOffArea.get();
    if (!area) {
        hauling_ = false;
        return false;
    }
    goal_ = "drop barrels";
    Steer(area->transform().position(), 0.3f);
    return true;
}

}  // namespace game
