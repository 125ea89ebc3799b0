// The car wash fixture: a wash lane through the shipped car wash, its build spot with the
// player standing on it, and the washable car templates. Cars spawn every 3 s once the wash
// is open, drive 30 units to the wash spot, are washed, pay the wash's bank and drive off.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameManager.h"
#include "core/Level.h"
#include "construction/BaseBuildArea.h"
#include "economy/Bank.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "traffic/Vehicle.h"
#include "traffic/WasherVehicleLocation.h"
#include "traffic/WasherVehiclePath.h"
#include "traffic/Washable.h"
#include "traffic/Washer.h"

using namespace game;

namespace {

class CarWashTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        engine::Random::InitState(3);
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_FIXTURES_DIR "/wash", error)) << error;
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
        Load();
    }
    void TearDown() override {
        Profile::Flush();
        engine::PlayerPrefs::SetBackend(nullptr);
        engine::Debug::SetEcho(true);
    }
    void Load() {
        std::vector<std::string> errors;
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Level 1", &errors)) << (errors.empty() ? "" : errors.front());
        ASSERT_NE(GameManager::singleton.get(), nullptr);
        ASSERT_EQ(GameManager::singleton->washerPaths.size(), 1u);
        lane = GameManager::singleton->washerPaths.front().get();
        ASSERT_NE(lane, nullptr);
        washer = lane->washer.get();
        spot = world.FindObjectOfType<BaseBuildArea>(true);
        ASSERT_NE(washer, nullptr);
        ASSERT_NE(spot, nullptr);
        washer->bank->spawnMoneyInBackground = false;  // only washes pay in these tests
    }
    // The player stands on the wash's build spot from the start and pays it once it has money.
    void OpenTheWash() {
        Profile::instance().dollars = 1000;
        for (int i = 0; i < 50 * 5 && !spot->isBuilt; ++i) world.Step(0.02f);
        ASSERT_TRUE(spot->isBuilt);
    }
    std::vector<Vehicle*> Cars() const {
        std::vector<Vehicle*> out;
        for (Vehicle* v : world.FindObjectsOfType<Vehicle>())
            if (v->path) out.push_back(v);
        return out;
    }
    // Steps until `done` holds, at most `seconds`.
    template <class F>
    bool StepUntil(F done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 50.0f); ++i) {
            if (done()) return true;
            world.Step(0.02f);
        }
        return done();
    }

    engine::World world;
    engine::InputSystem input;
    WasherVehiclePath* lane = nullptr;
    Washer* washer = nullptr;
    BaseBuildArea* spot = nullptr;
};

TEST(CarWashCharge, SplitsTheWholeChargeIntoFlights) {
    struct Case {
        int charge, flights, multiplier;
        std::vector<int> expected;
    };
    const std::vector<Case> cases = {
        {120, 5, 1, {24, 24, 24, 24, 24}},
        {120, 5, 2, {48, 48, 48, 48, 48}},
        {7, 5, 1, {2, 2, 1, 1, 1}},  // nothing of the charge is lost to the division
        {7, 5, 2, {4, 4, 2, 2, 2}},
        {3, 5, 1, {1, 1, 1}},  // no empty flights
        {0, 5, 1, {}},
        {10, 0, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Washable::SplitCharge(c.charge, c.flights, c.multiplier), c.expected)
            << c.charge << " in " << c.flights << " x" << c.multiplier;
}

TEST_F(CarWashTest, NoWashableCarComesBeforeTheWashIsBuiltAndTheOpenWashIsKept) {
    Profile::instance().dollars = 0;
    world.RunSeconds(8.0f, 0.02f);
    EXPECT_TRUE(Cars().empty());
    EXPECT_FALSE(washer->gameObject().activeInHierarchy());
    EXPECT_FALSE(Profile::instance().levelCache()->isWasherActive);

    OpenTheWash();
    EXPECT_TRUE(Profile::instance().levelCache()->isWasherActive);
    EXPECT_TRUE(washer->gameObject().activeInHierarchy());
    world.RunSeconds(3.5f, 0.02f);
    std::vector<Vehicle*> cars = Cars();
    ASSERT_FALSE(cars.empty());
    for (Vehicle* v : cars) {
        EXPECT_TRUE(v->isWashable);
        EXPECT_EQ(v->path.get(), lane);
    }

    // Loading the level again finds the wash open: cars keep coming without a new purchase.
    Load();
    world.Step(0.02f);
    EXPECT_TRUE(spot->isBuilt);
    EXPECT_TRUE(washer->gameObject().activeInHierarchy());
    world.RunSeconds(1.0f, 0.02f);
    EXPECT_FALSE(Cars().empty());
}

TEST_F(CarWashTest, CarsQueueAreWashedInTurnPayTheBankAndLeave) {
    OpenTheWash();
    lane->isQueuedVipVehicle = false;
    // The first car is on its way; the next one is a VIP.
    ASSERT_TRUE(StepUntil([&] { return Cars().size() == 1; }, 4.0f));
    Vehicle* first = Cars().front();
    lane->isQueuedVipVehicle = true;
    ASSERT_TRUE(StepUntil([&] { return Cars().size() == 2; }, 4.0f));
    Vehicle* second = Cars().back() == first ? Cars().front() : Cars().back();
    EXPECT_FALSE(first->isVip);
    EXPECT_TRUE(second->isVip);
    engine::Ref<Vehicle> firstRef(first), secondRef(second);

    ASSERT_TRUE(StepUntil([&] { return first->currentWasher.get() != nullptr; }, 10.0f));
    EXPECT_EQ(first->currentWasher.get(), washer);
    EXPECT_TRUE(washer->isOccupied);
    EXPECT_TRUE(lane->vehicleLocation->isOccupied);
    EXPECT_TRUE(GameManager::singleton->GetAvailableWasherPaths().empty()) << "no spawns while a car is washed";
    EXPECT_NEAR(first->currentFillable, 20.0f, 1e-4f);

    // 20 + 115 x 0.7 passes 100 on the 115th step; the car pays on the next one.
    for (int i = 0; i < 115; ++i) world.Step(0.02f);
    EXPECT_NEAR(first->currentFillable, 100.5f, 1e-3f);
    EXPECT_EQ(first->currentWasher.get(), washer);
    EXPECT_TRUE(washer->water.front()->activeSelf()) << "water runs while a car is inside";
    Bank* bank = washer->bank.get();
    EXPECT_EQ(bank->currentAmount, 0.0f);
    world.Step(0.02f);
    EXPECT_EQ(first->currentWasher.get(), nullptr);
    EXPECT_TRUE(first->isAimedForDespawn);

    // Meanwhile the VIP has been standing behind it, a car's length back.
    EXPECT_EQ(second->currentWasher.get(), nullptr);
    EXPECT_FALSE(second->CanMove());
    EXPECT_LT(second->transform().position().x, first->transform().position().x - 4.0f);

    EXPECT_TRUE(StepUntil([&] { return bank->currentAmount >= 10.0f; }, 5.0f));
    world.RunSeconds(1.0f, 0.02f);
    EXPECT_EQ(bank->currentAmount, 10.0f) << "a charge of 10 in five flights of 2";

    // The first leaves, the VIP takes its place and pays double.
    ASSERT_TRUE(StepUntil([&] { return second->currentWasher.get() != nullptr; }, 6.0f));
    ASSERT_TRUE(StepUntil([&] { return second->isAimedForDespawn; }, 4.0f));
    EXPECT_TRUE(StepUntil([&] { return bank->currentAmount >= 30.0f; }, 5.0f));
    world.RunSeconds(1.0f, 0.02f);
    EXPECT_EQ(bank->currentAmount, 30.0f) << "the VIP pays double";

    // Both drive on to the end of the lane and are gone.
    EXPECT_TRUE(StepUntil([&] { return !firstRef && !secondRef; }, 15.0f));
}

TEST_F(CarWashTest, AFullBankSwallowsTheWashButTheCarStillLeaves) {
    OpenTheWash();
    Bank* bank = washer->bank.get();
    bank->currentAmount = static_cast<float>(bank->GetCapacity());
    ASSERT_TRUE(StepUntil([&] { return !Cars().empty() && Cars().front()->isAimedForDespawn; }, 15.0f));
    engine::Ref<Vehicle> washed(Cars().front());
    world.RunSeconds(1.0f, 0.02f);
    EXPECT_EQ(bank->currentAmount, static_cast<float>(bank->GetCapacity()));
    EXPECT_TRUE(StepUntil([&] { return !washed; }, 10.0f));
}

}  // namespace
