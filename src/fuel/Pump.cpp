/*
 * Runs a fill-up from the physics step: while a vehicle holds the nozzle, GiveGas interpolates its
 * fuel and the takings over the fill time and draws oil; a full vehicle then goes to
 * OnVehicleFilled, which has it pay, returns the nozzle and resets the state. Two links matter:
 * currentVehicle is set on assignment, pistol->currentVehicle on plugging in, and fuel flows only
 * with the second. Update and LateUpdate read this state to drive the stream, sound, sign and
 * labels. Awake must come before any fill-up, as it records the nozzle's resting pose and the base
 * duration.
 */
#include "fuel/Pump.h"

#include <cstdio>

#include "core/GameManager.h"
#include "core/Level.h"
#include "core/Vibration.h"
#include "fuel/IPumpLocationEntity.h"
#include "fuel/Pistol.h"
#include "fuel/PumpPlayerLocation.h"
#include "fuel/PumpVehicleLocation.h"
#include "persistence/Profile.h"
#include "player/Player.h"
#include "platform/core/FloatText.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/sdk/QuarnKit.h"
#include "traffic/BaseVehicle.h"
#include "traffic/VehiclePath.h"

namespace game {

namespace {
// Takes the first entry in list order that is set and active in the hierarchy, so an earlier
// location wins when several are active; null when there is none.
template <class T>
T* FirstActive(const std::vector<engine::Ref<T>>& items) {
    for (const auto& item : items)
        if (item && item->gameObject().activeInHierarchy()) return item.get();
    return nullptr;
}
}  // namespace

void Pump::Awake() {
    if (renderer && type == EPumpType::Regular) renderer->material = gasMaterial;
    if (renderer && type == EPumpType::Electric) renderer->material = electricMaterial;

    path = GetComponentInParent<VehiclePath>();
    vehicleLocations.clear();
    for (PumpVehicleLocation* l : GetComponentsInChildren<PumpVehicleLocation>(true)) vehicleLocations.push_back(l);
    playerLocations.clear();
    for (PumpPlayerLocation* l : GetComponentsInChildren<PumpPlayerLocation>(true)) playerLocations.push_back(l);

    // The pose is local, and PutBackPistol applies it after parenting the nozzle to this
    // transform, so the nozzle has to start as a direct child of the pump to hang in the same spot
    // again.
    if (pistol) {
        originalPistolPosition = pistol->transform().localPosition();
        originalPistolRotation = pistol->transform().localRotation();
    }
    if (emptyIndicator) emptyIndicator->SetActive(false);
    baseFillUpLerpDuration_ = fillUpLerpDuration;
}

void Pump::Start() {
    if (GameManager* gm = GameManager::singleton.get()) gm->m_addSpeedByAd.Subscribe(this, [this] { OnChangeSpeed(); });
}

// A missing game manager counts as empty, which makes GiveGas end the service instead of filling
// without oil accounting.
bool Pump::IsEmpty() {
    GameManager* gm = GameManager::singleton.get();
    return !gm || gm->oilAmount <= 0;
}

bool Pump::IsPistolInPlace() const { return pistol && pistol->transform().parent() == &transform(); }

BaseVehicle* Pump::GetAttachedVehicleToPistol() const { return pistol ? pistol->currentVehicle.get() : nullptr; }

// Resets the pump's own state only. The vehicle's currentPump and the nozzle's currentVehicle are
// separate links that the caller has to drop, and oliAdd keeps its value until the next pick-up.
void Pump::Clear() {
    isOccupied = false;
    dollars = 0.0f;
    currentVehicle = nullptr;
    fillUpTimeElapsed = 0.0f;
}

PumpVehicleLocation* Pump::GetVehicleLocation() const { return FirstActive(vehicleLocations); }
PumpPlayerLocation* Pump::GetPlayerLocation() const { return FirstActive(playerLocations); }

int Pump::GetIndex() const {
    if (!path) return -1;
    for (size_t i = 0; i < path->pumps.size(); ++i)
        if (path->pumps[i] == this) return static_cast<int>(i);
    return -1;
}

// Divides the stored base, not the current duration, so repeated changes do not compound: a base
// of 2 s with a factor of 2 gives 1 s however often this runs. A factor of zero or less counts as
// 1.
void Pump::OnChangeSpeed() {
    GameManager* gm = GameManager::singleton.get();
    float factor = gm && gm->addSpeedTime > 0.0f ? gm->addSpeedTime : 1.0f;
    fillUpLerpDuration = baseFillUpLerpDuration_ / factor;
}

void Pump::FixedUpdate() { GiveGas(); }

void Pump::GiveGas() {
    Level* level = Level::singleton.get();
    BaseVehicle* served = currentVehicle.get();
    // With no vehicle assigned the VIP exemption cannot apply, so during rush hour an idle pump
    // keeps pulling its nozzle back too.
    bool rushHourBlocks = level && level->isRushHour && !(served && served->isVip);
    // Runs every step while it holds, so the nozzle cannot be carried off a dry pump.
    if (IsEmpty() || rushHourBlocks) {
        OnVehicleFilled();
        return;
    }
    BaseVehicle* v = GetAttachedVehicleToPistol();
    if (!v) return;
    if (v->IsFilled()) {
        OnVehicleFilled();
        return;
    }
    float maxAmount = static_cast<float>(v->maxFillableAmount);
    // Example: from 10 to 50 units at a price of 2, with 0.5 s of 2 s elapsed, t is 0.25, the fuel
    // 20 and the takings 20. startingFillable must stay fixed meanwhile, as both values are
    // measured from it. A duration of 0 skips this branch, so the division never sees it.
    if (fillUpTimeElapsed < fillUpLerpDuration) {
        float t = fillUpTimeElapsed / fillUpLerpDuration;
        float price = level ? level->GetGasPrice(v->type) : 0.0f;
        v->currentFillable = engine::Mathf::Lerp(v->startingFillable, maxAmount, t);
        dollars = engine::Mathf::Lerp(0.0f, (maxAmount - v->startingFillable) * price, t);
        fillUpTimeElapsed += engine::Time::fixedDeltaTime;
        if (GameManager* gm = GameManager::singleton.get(); gm && level)
            gm->RemoveOil(level->GetTankEnergyRemovalSpeed(v->type));
        PulseWhilePlayerFills(*v);
    } else {
        v->currentFillable = maxAmount;  // the next step ends the service
    }
}

// The owner is whoever plugged the nozzle in, so the pulses continue with the player's hands free,
// but only while the player is near. The time check limits them to about ten a second.
void Pump::PulseWhilePlayerFills(BaseVehicle& vehicle) {
    IPumpLocationEntity* owner = pistol ? pistol->owner.get() : nullptr;
    if (!owner || !owner->IsPlayer() || !vehicle.IsPlayerNearby()) return;
    if (engine::Time::time < nextFillUpVibrationTime) return;
    Vibration::LightImpact();
    nextFillUpVibrationTime = engine::Time::time + 0.1f;
}

// Also reached when the service is cut short, in which case the vehicle pays for what has accrued
// so far. The payout has to come before Clear, which zeroes dollars and drops the vehicle. With no
// vehicle assigned, only the nozzle and the state are reset.
void Pump::OnVehicleFilled() {
    if (BaseVehicle* v = currentVehicle.get()) {
        v->OnFillUp();
        v->startingFillable = v->currentFillable;  // a released vehicle continues from here
        // Cents are dropped before the multipliers: takings of 20.75 become 20, a VIP served in
        // time makes that 40, and an oliAdd of 1.5 makes it 60.
        int amount = static_cast<int>(dollars);
        if (v->isVip && !v->HasPassedWaitingTime()) {
            amount *= 2;
            LevelCache* cache = Profile::instance().levelCache();
            if (cache && cache->vipTips >= 1) v->SpawnTip();
        }
        v->SpawnMoney(static_cast<int>(oliAdd * static_cast<float>(amount)));
        v->currentPump = nullptr;
    }
    PutBackPistol();
    Clear();
    // Clear leaves this link alone. If it stayed, GiveGas would go on with the old vehicle and
    // PumpPlayerLocation would refuse to hand out the nozzle.
    if (pistol) pistol->currentVehicle = nullptr;
}

void Pump::PutBackPistol() {
    if (!pistol) return;
    // A forced end can come while the player is still carrying the nozzle; without this the player
    // would count as holding one that hangs on the pump.
    if (Player* player = Player::singleton.get(); player && player->GetCurrentPistol() == pistol.get())
        player->SetCurrentPistol(nullptr);
    pistol->SetParent(&transform());
    pistol->transform().SetLocalPosition(originalPistolPosition);
    pistol->transform().SetLocalRotation(originalPistolRotation);
}

bool Pump::IsStreamRendering() const {
    return pistol && pistol->particleRenderer && pistol->particleRenderer->enabled();
}

void Pump::Update() {
    if (pistol && pistol->particleRenderer) {
        BaseVehicle* v = currentVehicle.get();
        pistol->particleRenderer->SetEnabled(v && GetAttachedVehicleToPistol() && !v->IsFilled());
    }
    // Only one publisher cohort hears the pumps.
    if (!audioSource || engine::QuarnKit::GetPlayerCohort() != "Sound Effects") return;
    // The sound follows the stream renderer, so the block above has to set that first.
    if (!IsStreamRendering() || !Profile::instance().settings.isMusicEnabled) audioSource->Stop();
    else if (!audioSource->isPlaying()) audioSource->Play();
}

void Pump::LateUpdate() {
    bool empty = IsEmpty();
    if (emptyIndicator) {
        GameManager* gm = GameManager::singleton.get();
        // A station with no containers shows no sign even though it counts as empty; its labels
        // are hidden all the same.
        emptyIndicator->SetActive(gm && !gm->containers.empty() && empty);
        if (engine::Camera* cam = engine::Camera::main())
            emptyIndicator->transform().SetRotation(facing_.LookRotation(cam->transform().forward()));
    }
    const std::string& text = dollarsText_.Of(dollars, [](float v) { return engine::FormatFloat("$%.2f", v); });
    for (const auto& label : amounts) {
        if (!label) continue;
        label->SetEnabled(!empty);
        if (!empty) label->text = text;
    }
}

FORECOURT_TYPE(Pump, engine::Behaviour) {
    t.Field("audioSource", &Pump::audioSource);
    t.Field("renderer", &Pump::renderer);
    t.Field("pistol", &Pump::pistol);
    t.Field("emptyIndicator", &Pump::emptyIndicator);
    t.Field("amounts", &Pump::amounts);
    t.Field("moneySpawnLocation", &Pump::moneySpawnLocation);
    t.Field("type", &Pump::type);
    t.Field("gasMaterial", &Pump::gasMaterial);
    t.Field("electricMaterial", &Pump::electricMaterial);
    t.Field("fillUpLerpDuration", &Pump::fillUpLerpDuration).Unit("s");
}

}  // namespace game
