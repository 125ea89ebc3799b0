/*
 * Runs a customer's clocks, indicators, fill-up statistics, payment and movement along a lane.
 * Update works out the speed each frame, and FollowPath, called by subclasses from their physics
 * step, applies it to the transform. They share the speed, the ramp time and the acceleration
 * flag: a blocked step turns the ramp on, and the next free step restarts it from zero. Awake must
 * have stored the base speed before OnChangeSpeed can scale it.
 */
#include "traffic/BaseVehicle.h"

#include <functional>

#include "core/GameManager.h"
#include "core/Level.h"
#include "core/ObjectPool.h"
#include "core/SoundManager.h"
#include "core/Utils.h"
#include "economy/Money.h"
#include "fuel/IPumpLocationEntity.h"
#include "fuel/Pistol.h"
#include "fuel/Pump.h"
#include "fuel/VehicleArea.h"
#include "persistence/Profile.h"
#include "player/Player.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/Instantiate.h"
#include "platform/reflect/TypeRegistry.h"
#include "traffic/BaseVehiclePath.h"
#include "traffic/Checkpoint.h"
#include "traffic/VehicleFuelAmount.h"

namespace game {

void BaseVehicle::Awake() {
    if (renderer) renderer->WatchVisibility();
    // Wheels spin about their local x later, so their local frame is squared up first.
    wheels.clear();
    // A std::function because the lambda calls itself. It visits the whole hierarchy, so wheels
    // are found at any depth, also below another wheel.
    std::function<void(engine::Transform&)> collect = [&](engine::Transform& t) {
        for (engine::Transform* child : t.children()) {
            if (child->gameObject().name().find("_Wheel_") != std::string::npos) {
                engine::Vector3 e = child->eulerAngles();
                child->SetLocalRotation(engine::Quaternion::Euler(e.x, 0.0f, e.z));
                wheels.push_back(child);
            }
            collect(*child);
        }
    };
    collect(transform());
    baseMovementSpeed_ = movementSpeed;
}

void BaseVehicle::Start() {
    if (GameManager* gm = GameManager::singleton.get()) gm->m_addSpeedByAd.Subscribe(this, [this] { OnChangeSpeed(); });
    currentMovementSpeed = 0.0f;
    movementTimeElapsed = 0.0f;
}

void BaseVehicle::Update() {
    float dt = engine::Time::deltaTime;
    // The idle clock starts only when the vehicle is full, so an unfilled one never reaches the
    // forced despawn with a positive time limit.
    if (IsFilled()) currentIdleTime += dt;

    bool visible = renderer && renderer->isVisible();
    // All conditions must hold together: a vehicle that is on screen, can still be served, has a
    // nozzle in it or has a fill-up area stays, however long it has idled. Without a renderer it
    // counts as not visible.
    if (isAimedForDespawn && !visible && !CanBeServed() && !HasPistolAttached() &&
        currentIdleTime >= static_cast<float>(timeBeforeForcedDespawn) && !currentFillupArea) {
        Destroy(&gameObject());
        return;
    }

    // The VIP clock only runs while a pump is assigned, and stops past the deadline.
    if (currentPump && isVip && !HasPassedWaitingTime()) currentWaitingTime += dt;

    if (arrow) arrow->SetActive(ShouldShowArrow());
    // A gauge placed on the vehicle's own object is left alone, since switching that object off
    // would switch off the vehicle itself.
    if (fuelAmount && &fuelAmount->gameObject() != &gameObject())
        fuelAmount->gameObject().SetActive(ShouldShowFuelAmount());

    bool canMove = CanMove();
    Level* level = Level::singleton.get();
    // A level that uses electric power shows no driving effects; without a level the vehicle is
    // treated as fuel-driven.
    bool showEffects = canMove && !(level && level->useElectricPower);
    for (const auto& fx : effects)
        if (fx) fx->SetActive(showEffects);

    if (canMove) Accelerate();
}

void BaseVehicle::Accelerate() {
    // At speed 5 and a ramp of 2 s, 0.5 s elapsed gives 5 * 0.25 = 1.25 units per s. Time is added
    // after the speed is taken, so the first frame of a ramp yields 0. The comparison also keeps a
    // duration of 0 from reaching the division.
    if (useLinearAcceleration && movementTimeElapsed < speedUpDuration) {
        currentMovementSpeed = engine::Mathf::Lerp(0.0f, movementSpeed, movementTimeElapsed / speedUpDuration);
        movementTimeElapsed += engine::Time::deltaTime;
    } else {
        currentMovementSpeed = movementSpeed;
    }
    for (const auto& wheel : wheels)
        if (wheel) wheelTurn_.TurnSelf(*wheel, engine::Vector3(wheelTurningSpeed, 0.0f, 0.0f));
}

bool BaseVehicle::ShouldShowFuelAmount() const { return static_cast<bool>(currentPump); }

// The arrow shows at the pump until a nozzle is plugged in, hides during filling and returns when
// the vehicle is full.
bool BaseVehicle::ShouldShowArrow() const {
    if (!currentPump) return false;
    if (!currentPump->GetAttachedVehicleToPistol()) return true;
    return IsFilled();
}

bool BaseVehicle::IsFilled() const { return currentFillable >= static_cast<float>(maxFillableAmount); }
bool BaseVehicle::CanAssignPump() const { return true; }
bool BaseVehicle::CanAssignPumpUsingBoundingArea() const { return true; }
bool BaseVehicle::CanMove() const { return true; }
bool BaseVehicle::CanBeServed() const { return static_cast<bool>(currentPump); }
bool BaseVehicle::ShouldShowTimer() const { return isVip && !HasPassedWaitingTime(); }

bool BaseVehicle::IsPlayerNearby() const {
    Player* player = Player::singleton.get();
    if (!player || !pistolLocation) return false;
    return engine::Vector3::Distance(player->transform().position(), pistolLocation->position()) <= 4.0f;
}

void BaseVehicle::OnFillUp() {
    if (!IsFilled()) return;  // released unfilled: no effect, no statistics
    GameManager* gm = GameManager::singleton.get();
    // The effect plays for any filled vehicle, whoever released the nozzle; the owner check
    // further down limits only the sound and the statistics.
    if (gm && gm->pistolDeattachFx && pistolLocation)
        engine::Instantiate(*gm->pistolDeattachFx, pistolLocation->position(), engine::Quaternion::identity);

    Pump* p = currentPump.get();
    IPumpLocationEntity* owner = p && p->pistol ? p->pistol->owner.get() : nullptr;
    if (!owner || !owner->IsPlayer()) return;
    if (IsPlayerNearby()) SoundManager::Play(&SoundManager::vehicleFillupSound);

    LevelCache* cache = Profile::instance().levelCache();
    if (!cache) return;
    LevelStatistics& s = cache->statistics;
    // The counters overlap: one VIP diesel vehicle raises the total, the diesel and the VIP count
    // by one each.
    ++s.vehiclesFilledUp;
    if (type == EVehicleType::Diesel) ++s.dieselVehiclesFilledUp;
    if (type == EVehicleType::Helicopter) ++s.helicoptersFilledUp;
    if (type == EVehicleType::Airplane) ++s.airplanesFilledUp;
    if (isVip) ++s.vipVehiclesFilledUp;
}

namespace {
// Bills land scattered within a unit of the pump's money spot.
engine::Vector3 LandingPoint(const Pump& pump) {
    // A pump without a money spot uses its own position instead.
    engine::Vector3 spot = pump.moneySpawnLocation ? pump.moneySpawnLocation->position() : pump.transform().position();
    return Utils::GetPositionAroundObject(spot, 1.0f);
}
}  // namespace

void BaseVehicle::SpawnMoney(int amount) {
    Pump* p = currentPump.get();
    Level* level = Level::singleton.get();
    ObjectPool* pool = ObjectPool::singleton.get();
    // The check on moneyDivision also protects the division below from a zero divisor.
    if (!p || !level || !pool || !moneySpawnLocation || level->moneyDivision <= 0) return;
    // An amount of 95 with a division of 10 gives 9 bills worth 90.
    int count = amount / level->moneyDivision;  // the remainder is not paid
    for (int i = 0; i < count; ++i) {
        engine::GameObject* bill = pool->GetMoney();
        Money* money = bill ? bill->GetComponent<Money>() : nullptr;
        // When the pool yields no usable bill the payout ends here; bills already fired stay in
        // play.
        if (!money) return;
        bill->transform().SetPositionAndRotation(moneySpawnLocation->position(), moneySpawnLocation->rotation());
        money->value = level->moneyDivision;
        money->FireAtPoint(LandingPoint(*p));
    }
}

void BaseVehicle::SpawnTip() {
    Pump* p = currentPump.get();
    GameManager* gm = GameManager::singleton.get();
    Level* level = Level::singleton.get();
    if (!p || !gm || !gm->tipMoney || !level || !moneySpawnLocation) return;
    engine::GameObject* tip =
        engine::Instantiate(*gm->tipMoney, moneySpawnLocation->position(), moneySpawnLocation->rotation());
    Money* money = tip ? tip->GetComponent<Money>() : nullptr;
    if (!money) return;
    LevelCache* cache = Profile::instance().levelCache();
    // Three VIP tips at a base of 20 make one bill worth 60. Without a level cache the tip still
    // flies, but with value 0.
    money->value = (cache ? cache->vipTips : 0) * level->vipBaseTipAmount;
    money->FireAtPoint(LandingPoint(*p));
}

void BaseVehicle::OnOilHit() {
    if (animator) animator->Play("Pulse");
}

void BaseVehicle::LookAt(const engine::Vector3& point) {
    engine::Vector3 dir = point - transform().position();
    // The limit is on the squared length, so it means a distance of one millionth of a unit. A
    // shorter vector gives no usable direction to look in.
    if (dir.sqrMagnitude() < 1e-12f) return;  // standing on the point: keep the heading
    engine::Quaternion look = engine::Quaternion::LookRotation(dir);
    look.x = 0.0f;  // a turn about the vertical only
    look.z = 0.0f;
    // With a physics step of 0.02 s the factor is 0.1, so each step covers a tenth of the turn
    // that is left and the vehicle eases into its heading.
    transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(), look, 5.0f * engine::Time::fixedDeltaTime));
}

void BaseVehicle::FollowPath() {
    BaseVehiclePath* lane = path.get();
    // After the last checkpoint the index equals the list size, and the vehicle simply stops being
    // moved. This method never advances the index; the checkpoint triggers do.
    if (!lane || checkpointIndex < 0 || checkpointIndex >= static_cast<int>(lane->checkpoints.size())) return;
    if (!CanMove()) {
        isMoving = false;
        useLinearAcceleration = true;
        return;
    }
    // Runs only on the first step after standing still. Resetting on each step would hold the ramp
    // at its start.
    if (!isMoving) ResetSpeed();
    Checkpoint* target = lane->checkpoints[static_cast<size_t>(checkpointIndex)].get();
    if (!target) return;
    engine::Vector3 goal = target->transform().position();
    // At 5 units per s and a step of 0.02 s this moves 0.1 units.
    transform().SetPosition(engine::Vector3::MoveTowards(transform().position(), goal,
                                                         currentMovementSpeed * engine::Time::fixedDeltaTime));
    LookAt(goal);
    isMoving = true;
}

void BaseVehicle::ResetSpeed() {
    currentMovementSpeed = 0.0f;
    movementTimeElapsed = 0.0f;
}

void BaseVehicle::OnChangeSpeed() {
    GameManager* gm = GameManager::singleton.get();
    // Scales the stored base, not the current speed, so repeated changes don't pile up: from 5, a
    // factor of 1.5 gives 7.5 and a later factor of 1 gives 5 again.
    movementSpeed = baseMovementSpeed_ * (gm ? gm->addSpeedTime : 1.0f);
}

FORECOURT_TYPE(BaseVehicle, engine::Behaviour) {
    t.Field("renderer", &BaseVehicle::renderer);
    t.Field("animator", &BaseVehicle::animator);
    t.Field("fuelAmount", &BaseVehicle::fuelAmount);
    t.Field("area", &BaseVehicle::area);
    t.Field("effects", &BaseVehicle::effects);
    t.Field("arrow", &BaseVehicle::arrow);
    t.Field("pistolLocation", &BaseVehicle::pistolLocation);
    t.Field("moneySpawnLocation", &BaseVehicle::moneySpawnLocation);
    t.Field("maxWaitingTime", &BaseVehicle::maxWaitingTime).Unit("s");
    t.Field("maxFillableAmount", &BaseVehicle::maxFillableAmount).Unit("fuel units");
    t.Field("type", &BaseVehicle::type);
    t.Field("isVip", &BaseVehicle::isVip);
    t.Field("movementSpeed", &BaseVehicle::movementSpeed).Unit("units per s");
    t.Field("speedUpDuration", &BaseVehicle::speedUpDuration).Unit("s");
    t.Field("wheelTurningSpeed", &BaseVehicle::wheelTurningSpeed).Unit("degrees per frame");
    t.Field("timeBeforeForcedDespawn", &BaseVehicle::timeBeforeForcedDespawn).Unit("s");
}

}  // namespace game
