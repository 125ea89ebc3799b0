#pragma once
#include <string>
#include <vector>

#include "core/Enums.h"
#include "core/Notification.h"
#include "persistence/Enums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/reflect/Enum.h"

namespace game {

class Assistant;
class Barrel;
class CameraTravelManager;
class Pump;
class VehiclePath;
class WasherVehiclePath;
struct PeopleInfo;

FORECOURT_ENUM(EGameState, Waiting = 0, InProgress = 1, Victory = 2, Failed = 3)

// Flags of the game's build: whether ads show and how often one follows a game.
struct GameConfig {
    bool shouldDisplayAds = false;
    int afterGameAdChance = 0;
    static GameConfig CreateFromJSON(const std::string& json);
};

// The per-level hub: game state, the level's registries, the oil total, templates and icons,
// and the two notifications (dollar change, speed boost).
class Container;
class HelipadSector;

class GameManager : public engine::Behaviour {
public:
    static inline engine::Ref<GameManager> singleton;

    // Templates other objects instantiate.
    engine::Ref<engine::GameObject> barrel;
    engine::Ref<engine::GameObject> tipMoney;
    engine::Ref<engine::GameObject> containerFullFx;
    engine::Ref<engine::GameObject> pistolAttachFx;
    engine::Ref<engine::GameObject> pistolDeattachFx;
    engine::Ref<engine::GameObject> buildFx;
    engine::Ref<engine::GameObject> oilAssistant;
    engine::Ref<engine::GameObject> pumpAssistant;

    // Icons, by sprite name.
    std::string spriteOilAssistant, spritePumpAssistant, spriteOilAssistantSpecial, spritePumpAssistantSpecail,
        spriteAssistantSpeed, spriteOilTankCapacity, spriteGasQuality, spriteVipPopularity, spriteVipTips,
        spriteBankCapacity, spriteBankChargeAmount, spriteScooter, spriteCapacity, spriteAssistantCapacity,
        spriteBarrelSpawnSpeed;

    EGameState state = EGameState::Waiting;
    std::vector<engine::Ref<Container>> containers;
    int oilAmount = 0;
    Notification m_changeDollar;
    Notification m_addSpeedByAd;
    float addSpeedTime = 1.0f;
    float addVipTime = 0.1f;
    float addParmem = 10.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Play();
    void SetState(EGameState s) { state = s; }
    bool IsWaiting() const { return state == EGameState::Waiting; }
    bool IsInProgress() const { return state == EGameState::InProgress; }
    bool IsVictory() const { return state == EGameState::Victory; }
    bool IsFailed() const { return state == EGameState::Failed; }

    // Oil: pumps drain the tanks in registry order, each non-empty tank charged the full amount.
    void RemoveOil(float amount);
    void EmptyAllContainers();
    void UpdateContainerMaxAmount();
    // Sum of the tanks' amounts, each truncated toward zero first.
    int GetAllContainerOilAmount() const;
    bool AreAllContainersFull() const;
    // Tanks that are not full, fullest first.
    std::vector<Container*> GetAttendableContainers() const;
    void GetAttendableContainers(std::vector<Container*>& out) const;

    // Empty when the kind has no icon.
    std::string GetUpgradeIconByType(EUpgradeType type) const;
    void ActivateQuests();

    // Fuel lanes (level data) and the queries traffic and staff pick their targets with.
    std::vector<engine::Ref<VehiclePath>> paths;
    // Lanes that have had their first vehicle and have a built pump, shortest queue first.
    std::vector<VehiclePath*> GetAvailableVehiclePathsWithPumps() const;
    // Occupied pumps while there is oil, lane by lane, then pad by pad. The forms of these
    // queries that fill the caller's list are for callers that ask every frame.
    std::vector<Pump*> GetOccupiedPumps() const;
    void GetOccupiedPumps(std::vector<Pump*>& out) const;
    bool HasEveryPathActivePump() const;
    // Makes every lane's and every helipad's next vehicle a VIP.
    void QueuePathsForVip();

    // Helipad sectors (level data).
    std::vector<engine::Ref<HelipadSector>> helipadSectors;
    std::vector<HelipadSector*> GetAvailableHelipadSectorsWithPumps() const;
    // Car-wash lanes (level data); the free ones are those with no car at their wash spot.
    std::vector<engine::Ref<WasherVehiclePath>> washerPaths;
    std::vector<WasherVehiclePath*> GetAvailableWasherPaths() const;

    // The level's camera tours and barrel pile places; places add themselves and are
    // replaced when destroyed.
    engine::Ref<CameraTravelManager> cameraTravelManager;
    std::vector<engine::Ref<Barrel>> barrels;
    // First place that is neither reserved nor holding a barrel.
    Barrel* GetReplaceableBarrel() const;
    std::vector<Barrel*> GetPickableBarrels() const;
    void GetPickableBarrels(std::vector<Barrel*>& out) const;
    int GetActiveBarrelCount() const;

    // Live staff: hired ones are spawned again at every level load, extra ones leave by
    // themselves.
    std::vector<engine::Ref<Assistant>> assistants;
    int GetAssistantsCount() const;
    // Sum of the live assistants' affinity.
    float GetAssistantsQinhe() const;
    // Whether an assistant other than `a` is heading for `d`.
    bool HasAssistantWithSameDestination(const Assistant* a, const engine::Transform* d) const;
    bool HasAssistantWithDestination(const engine::Transform* d) const;
    // At the level's next free spawn point of the kind, recording the point as taken.
    Assistant* SpawnPumpAssistant(const PeopleInfo* info);
    Assistant* SpawnOilAssistant(const PeopleInfo* info);
    Assistant* SpawnAssistant(EAssistantType type, engine::Transform* location, bool isExtra, const PeopleInfo* info);
    // Applies a changed record to every live assistant of its staff type.
    void UpgradeAssistants(const PeopleInfo& info);
    // Dismisses the last live assistant of the type; a pump assistant hangs its nozzle back.
    void DeleteAssistants(EUpgradeType type);

    // Seam to the HUD: asks whether the timed cash reward is due (set by the HUD).
    static inline std::function<void()> onCheckShowTuHao;
    // Channels on which every level load credits test money.
    static bool IsTestMoneyChannel(const std::string& channel) { return channel == "sucai" || channel == "common"; }
};

}  // namespace game
