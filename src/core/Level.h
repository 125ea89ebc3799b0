#pragma once
#include <vector>

#include "core/Enums.h"
#include "core/MoveLevelArea.h"
#include "persistence/LevelCache.h"
#include "persistence/LevelEntityDatabase.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace game {

class BaseVehicle;
class Barrel;
class BarrelContainer;
class BarrelPlaceholder;
class Barrels;
class Customer;
class GasStation;
class Observer;

struct LevelQuestBatch {
    std::vector<EQuestType> types;
};

// The level's tuning values and shared objects, plus a little per-level runtime state: spawn
// points handed to assistants, the rush hour, and visibility culling through observers.
class Level : public engine::Behaviour {
public:
    static inline engine::Ref<Level> singleton;

    engine::Ref<LevelEntityDatabase> database;
    engine::Ref<GasStation> gasStation;
    engine::Ref<engine::GameObject> terrain;
    int vehicleLayer = 0;  // layer mask searched for vehicles near a pump
    engine::Ref<Barrel> barrel;
    engine::Ref<BarrelPlaceholder> barrelPlaceholder;  // template of a flying barrel
    engine::Ref<BarrelContainer> barrelContainer;      // template of a barrel landed on a tank
    engine::Ref<Barrels> barrels;                      // the truck's pile
    bool useElectricPower = false;
    bool useJetFuel = false;
    float gasPricePerLiter = 0.6f;
    float dieselPricePerLiter = 0.6f;
    int maxBankCapacity = 50;
    int maxBankChargeAmount = 10;
    float baseTankEnergyRemovalSpeed = 0.4f;
    float tankEnergyRemovalSpeed = 0.3f;
    float dieselTankEnergyRemovalSpeed = 0.5f;
    engine::Ref<engine::Transform> playerSpawnLocation;
    std::vector<engine::Ref<engine::Transform>> pumpAssistantSpawnLocations;
    std::vector<engine::Ref<engine::Transform>> oilAssistantSpawnLocations;
    std::vector<engine::Ref<BaseVehicle>> vehicles;  // templates the lanes spawn from
    int moneyDivision = 4;
    std::vector<engine::Ref<Customer>> customers;  // walk-in customer templates
    engine::Ref<MoveLevelArea> toLevelArea;
    engine::Ref<MoveLevelArea> fromLevelArea;
    float startingFillAmount = 5.0f;
    int vipVehicleSpawnStepChance = 8;
    int vipBaseTipAmount = 50;
    int rushHourDuration = 60;
    std::vector<LevelQuestBatch> questBatches;

    std::vector<engine::Vector3> takenAssistantPositions;
    std::vector<engine::Ref<Observer>> observers;
    bool isRushHour = false;

    void Awake() override;
    // Hired staff come back with the level.
    void Start() override;
    void Update() override;

    engine::Transform* GetAssistantSpawnLocation(EAssistantType type);
    float GetVipVehicleSpawnChance() const;
    float GetGasPrice(EVehicleType type) const;
    float GetTankEnergyRemovalSpeed(EVehicleType type) const;
    void EnableRushHour();
    bool CanFillupContainers() const;
    // The first level's oil tutorial, when its tanks first run dry.
    void OnOilTanksEmpty();

private:
    bool IsAssistantPositionTaken(const engine::Vector3& position) const;
    void DisableRushHour() { isRushHour = false; }
};

}  // namespace game
