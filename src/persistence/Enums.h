#pragma once
#include "platform/reflect/Enum.h"

namespace game {

FORECOURT_ENUM(ESkinType, Default = 0)

// Direction of the level move that the next level load performs.
FORECOURT_ENUM(EMoveLevelType, None = 0, Next = 1, Previous = 2)

// Camera tours; each is shown once per level cache.
FORECOURT_ENUM(ECameraTravelType,
    GasStation = 0, OilTanks = 1, Upgrades = 2, LemonadeStand = 3, LevelFinish = 4, CarWash = 5,
    CarWashActivation = 6, Shop = 7, CustomerUpgrades = 8, ShopUnlock = 9, BarrelUpgrades = 10,
    Billboard = 11, SlushieMaker = 12)

FORECOURT_ENUM(EQuestType,
    VehiclesFilledUp = 0, OilTanksFilledUp = 1, VipVehiclesFilledUp = 2, DieselVehiclesFilledUp = 3,
    TotalUpgrades = 4, GasKiosksBuilt = 5, OilTanksBuilt = 6, BillboardAdCampaigns = 7,
    HelicoptersFilledUp = 8, AirplanesFilledUp = 9)

// Upgrade and staff kinds; the first twelve are staff.
FORECOURT_ENUM(EUpgradeType,
    PumpAssistant = 0, PumpAssistant_2 = 1, PumpAssistant_3 = 2, PumpAssistant_Specal = 3,
    PumpAssistant_Specal_2 = 4, PumpAssistant_Specal_3 = 5, OilAssistant = 6, OilAssistant_2 = 7,
    OilAssistant_3 = 8, OilAssistant_Specal = 9, OilAssistant_Specal_2 = 10, OilAssistant_Specal_3 = 11,
    AssistantSpeed = 12, OilContainerSize = 13, GasQuality = 14, VipPopularity = 15, VipTips = 16,
    BankCapacity = 17, BankChargeAmount = 18, Scooter = 19, Capacity = 20, AssistantCapacity = 21,
    BarrelSpawnSpeed = 22)

}  // namespace game
