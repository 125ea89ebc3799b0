/*
 * Runs the level's shared rules: it brings hired staff back at start, switches observed targets on
 * and off by visibility, and works out prices, pumping speeds and VIP odds. Upgrades and the
 * roster are read from the profile's level cache on each call, and code that uses the cache copes
 * with its absence. Start and the dry-tank tutorial also reach through the GameManager singleton,
 * so it must be set before Start for staff to appear.
 */
#include "core/Level.h"

#include <algorithm>

#include "core/GameManager.h"
#include "core/Observer.h"
#include "persistence/Profile.h"
#include "platform/reflect/TypeRegistry.h"
#include "economy/Customer.h"
#include "economy/GasStation.h"
#include "oil/Barrel.h"
#include "oil/BarrelContainer.h"
#include "oil/BarrelPlaceholder.h"
#include "oil/Barrels.h"
#include "player/CameraTravelManager.h"
#include "traffic/BaseVehicle.h"

namespace game {

// A Level that wakes while the singleton is already set leaves it alone, so the first one stays in
// charge.
void Level::Awake() {
    if (!singleton) singleton = this;
}

void Level::Start() {
    LevelCache* cache = Profile::instance().levelCache();
    GameManager* gm = GameManager::singleton.get();
    if (!cache || !gm) return;
    const auto& names = EnumTableOf(static_cast<EUpgradeType*>(nullptr));
    // A copy: spawning never changes the roster, but the records stay the cache's.
    const std::vector<PeopleInfo> people = cache->peopleList;
    // The spawn calls receive pointers into the local copy, which is destroyed when Start returns;
    // a record needed for longer must be copied or looked up in the cache.
    for (const PeopleInfo& record : people) {
        const std::string* name = names.NameOf(static_cast<int>(record.type));
        if (!name) continue;
        // Staff are told apart by a substring of the enum entry's name, so renaming an entry can
        // stop its staff from returning. Records matching neither text are passed over.
        if (name->find("PumpAssistant") != std::string::npos) gm->SpawnPumpAssistant(&record);
        else if (name->find("OilAssistant") != std::string::npos) gm->SpawnOilAssistant(&record);
    }
}

void Level::Update() {
    for (const engine::Ref<Observer>& o : observers) {
        if (!o || !o->target) continue;
        // An observer without a renderer counts as out of sight, so its target is disabled.
        bool visible = o->renderer && o->renderer->isVisible();
        o->target->SetEnabled(visible);
    }
}

bool Level::IsAssistantPositionTaken(const engine::Vector3& position) const {
    return std::any_of(takenAssistantPositions.begin(), takenAssistantPositions.end(),
                       [&](const engine::Vector3& p) { return p == position; });
}

// Only picks a point; the spot counts as taken once its position is added to
// takenAssistantPositions. When every point is taken the first is shared, and an empty list gives
// null.
engine::Transform* Level::GetAssistantSpawnLocation(EAssistantType type) {
    const auto& points = type == EAssistantType::Pump ? pumpAssistantSpawnLocations : oilAssistantSpawnLocations;
    for (const auto& p : points)
        if (p && !IsAssistantPositionTaken(p->position())) return p.get();
    return points.empty() ? nullptr : points.front().get();
}

// A percentage, not a fraction: popularity 3 with a step of 8 gives 24. Without a cache it is 0,
// and no upper cap is applied here.
float Level::GetVipVehicleSpawnChance() const {
    LevelCache* c = Profile::instance().levelCache();
    return static_cast<float>((c ? c->vipPopularity : 0) * vipVehicleSpawnStepChance);
}

float Level::GetGasPrice(EVehicleType type) const {
    float base = type == EVehicleType::Diesel ? dieselPricePerLiter : gasPricePerLiter;
    LevelCache* c = Profile::instance().levelCache();
    int q = c ? c->gasQuality : 0;
    if (q == 0) return base;
    // Each quality step adds half the base price: at 0.6 per unit, quality 1 gives 0.9 and quality
    // 2 gives 1.2.
    return base + base * (static_cast<float>(q * 50) / 100.0f);
}

float Level::GetTankEnergyRemovalSpeed(EVehicleType type) const {
    // Until the profile records a first filled tank, both fuels use the base speed; the vehicle
    // type matters only afterwards.
    if (!Profile::instance().hasFilledUpTank) return baseTankEnergyRemovalSpeed;
    return type == EVehicleType::Diesel ? dieselTankEnergyRemovalSpeed : tankEnergyRemovalSpeed;
}

// With a duration of 60, calls at 0 s and 40 s end the rush at 60 s, and the second end at 100 s
// finds it already off.
void Level::EnableRushHour() {
    isRushHour = true;
    // Every call schedules its own end; a later call does not move an earlier end.
    Invoke("DisableRushHour", [this] { DisableRushHour(); }, static_cast<float>(rushHourDuration));
}

// The pile is shown before the manager is looked up, so it appears even without one; the camera
// travel, the emptying and the barrel activation need the manager.
void Level::OnOilTanksEmpty() {
    if (barrels) barrels->gameObject().SetActive(true);
    GameManager* gm = GameManager::singleton.get();
    if (!gm) return;
    if (CameraTravelManager* travels = gm->cameraTravelManager.get()) travels->Trigger(ECameraTravelType::OilTanks);
    gm->EmptyAllContainers();
    for (auto& b : gm->barrels)
        if (b) b->isActive = true;
}

// During onboarding, filling is held back until the cache lists the OilTanks travel, the same one
// OnOilTanksEmpty triggers. With no cache, or with onboarding over, it is allowed.
bool Level::CanFillupContainers() const {
    LevelCache* c = Profile::instance().levelCache();
    if (!c || !c->ShouldShowOnboardingInstructions()) return true;
    return std::find(c->cameraTravels.begin(), c->cameraTravels.end(), ECameraTravelType::OilTanks) != c->cameraTravels.end();
}

FORECOURT_TYPE(LevelQuestBatch, LevelQuestBatch) { t.Field("types", &LevelQuestBatch::types); }

// Covers the level's tuning data and object references. Runtime state, namely the taken positions,
// the observers and the rush-hour flag, is left out.
FORECOURT_TYPE(Level, engine::Behaviour) {
    t.Field("database", &Level::database);
    t.Field("gasStation", &Level::gasStation);
    t.Field("terrain", &Level::terrain);
    t.Field("vehicleLayer", &Level::vehicleLayer).Doc("layer mask");
    t.Field("barrel", &Level::barrel);
    t.Field("barrelPlaceholder", &Level::barrelPlaceholder);
    t.Field("barrelContainer", &Level::barrelContainer);
    t.Field("barrels", &Level::barrels);
    t.Field("useElectricPower", &Level::useElectricPower);
    t.Field("useJetFuel", &Level::useJetFuel);
    t.Field("gasPricePerLiter", &Level::gasPricePerLiter).Unit("dollars per unit");
    t.Field("dieselPricePerLiter", &Level::dieselPricePerLiter).Unit("dollars per unit");
    t.Field("maxBankCapacity", &Level::maxBankCapacity).Unit("dollars");
    t.Field("maxBankChargeAmount", &Level::maxBankChargeAmount).Unit("dollars");
    t.Field("baseTankEnergyRemovalSpeed", &Level::baseTankEnergyRemovalSpeed).Unit("oil per physics step");
    t.Field("tankEnergyRemovalSpeed", &Level::tankEnergyRemovalSpeed).Unit("oil per physics step");
    t.Field("dieselTankEnergyRemovalSpeed", &Level::dieselTankEnergyRemovalSpeed).Unit("oil per physics step");
    t.Field("playerSpawnLocation", &Level::playerSpawnLocation);
    t.Field("pumpAssistantSpawnLocations", &Level::pumpAssistantSpawnLocations);
    t.Field("oilAssistantSpawnLocations", &Level::oilAssistantSpawnLocations);
    t.Field("vehicles", &Level::vehicles);
    t.Field("moneyDivision", &Level::moneyDivision).Unit("dollars per bill");
    t.Field("customers", &Level::customers).Doc("walk-in customer templates");
    t.Field("toLevelArea", &Level::toLevelArea);
    t.Field("fromLevelArea", &Level::fromLevelArea);
    t.Field("startingFillAmount", &Level::startingFillAmount).Unit("fuel units");
    t.Field("vipVehicleSpawnStepChance", &Level::vipVehicleSpawnStepChance).Unit("percent per upgrade");
    t.Field("vipBaseTipAmount", &Level::vipBaseTipAmount).Unit("dollars per upgrade");
    t.Field("rushHourDuration", &Level::rushHourDuration).Unit("s");
    t.Field("questBatches", &Level::questBatches);
    t.Method("EnableRushHour", &Level::EnableRushHour);
}

}  // namespace game
