#pragma once
#include <string>
#include <vector>

#include "bot/CableLaying.h"
#include "bot/KeptList.h"
#include "bot/QuestClaiming.h"
#include "bot/Unstick.h"
#include "bot/UpgradeShopping.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"

namespace game {

class BankPickupSensor;
class Barrel;
class BaseBuildArea;
class BaseVehicle;
class Container;
class GameManager;
class MoneyPile;
class Pump;
class MoveLevelArea;

// Plays the game the way a person does: a tap to start, then joystick deflections toward the
// next goal. It never moves objects itself.
class Autoplay final : public engine::WorldSystem {
public:
    Autoplay();
    ~Autoplay() override;
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    void PreUpdate() override;

    // What the bot is doing, for reports and tests.
    const std::string& goal() const { return goal_; }

    // The joystick direction `direction` (flat, unit) from `at`, turned along the edge of any
    // of `areas` (trigger boxes that must not be walked into) it is about to enter.
    static engine::Vector3 AvoidAreas(const engine::Vector3& at, const engine::Vector3& direction,
                                      const std::vector<engine::Bounds>& areas);

private:
    void Steer(const engine::Vector3& goal, float arriveWithin);
    // Where to head for now on the way to `target`: a lane crossing first, when there is one.
    engine::Vector3 Route(const engine::Vector3& target) const;
    // AvoidAreas over the level's exits to other levels.
    engine::Vector3 AvoidExits(const engine::Vector3& at, const engine::Vector3& direction);
    void Release();
    void Tap();
    bool ServeVehicles(GameManager& gm);
    // Stands still on the cheapest offered build spot the balance already covers.
    bool PayBuildSpot();
    // Walks onto a pump's pad so that it counts as arriving there.
    void StepOnto(const engine::Vector3& padAt);
    // Presses the victory window's continue button after a moment.
    void ContinueAfterVictory();
    bool AnswerRewardWindow();
    // Once the tanks run low and the pile has barrels: fill the backpack, then stand at the
    // emptiest tank's drop-off until the backpack is empty.
    bool HaulBarrels(GameManager& gm);
    // Walks into the nearest bank's pickup sensor: any full bank, or with `evenIfNotFull` one
    // holding at least a customer's worth, so idle moments empty the stacks.
    bool EmptyBanks(bool evenIfNotFull);

    static constexpr int lowOil = 100;  // about three regular fill-ups or two diesel ones

    engine::World* world_;
    // Handed to the helpers every frame: made once.
    UpgradeShopping::SteerFn steer_;
    UpgradeShopping shopping_;
    CableLaying cables_;
    Unstick unstick_;
    QuestClaiming quests_;
    std::string goal_ = "start";
    int frame_ = 0;
    bool tapped_ = false;
    int onPadFrames_ = 0;
    int padStepOffFrames_ = 0;
    int nozzleIdleFrames_ = 0;
    bool hauling_ = false;
    float haulShare_ = 0.0f;
    bool dropping_ = false;
    engine::Ref<Container> target_;
    int victoryFrames_ = 0;
    int windowFrames_ = 0;
    // A stack that refills while the player stands in its sensor pays only on a new entry.
    int stepOffFrames_ = 0;
    engine::Vector3 stepOffTarget_;
    // Lists the bot fills every frame, kept so that looking around allocates nothing.
    KeptList<MoneyPile> pileList_;
    KeptList<BaseBuildArea> spotList_;
    KeptList<MoveLevelArea> exitList_;
    KeptList<BankPickupSensor> sensorList_;
    mutable KeptList<BaseVehicle> vehicleList_;
    std::vector<MoneyPile*> piles_;
    std::vector<BaseBuildArea*> spots_;
    std::vector<MoveLevelArea*> exits_;
    std::vector<engine::Bounds> exitAreas_;
    std::vector<BankPickupSensor*> sensors_;
    mutable std::vector<BaseVehicle*> vehicles_;
    mutable std::vector<float> cars_;
    std::vector<Container*> tanks_;
    std::vector<Barrel*> barrels_;
    std::vector<Pump*> pumps_;
};

}  // namespace game
