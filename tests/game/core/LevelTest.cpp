/*
 * Tests a level's prices, spawn places, rush hour and container rule, plus the observers and
 * level-change areas that work alongside it. Most figures depend on the player's Profile, so tests
 * write upgrades or flags there and ask the level again straight away. Behaviour that depends on
 * time, visibility or triggers is reached by running the world for some seconds or frames.
 */
#include "game/GameFixture.h"

#include "core/Level.h"
#include "core/MoveLevelArea.h"
#include "core/Observer.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"

using namespace game;
using engine::GameObject;
using engine::Vector3;

namespace {

class LevelTest : public fixtures::GameFixture {};

TEST_F(LevelTest, PricesAndOilDrawFollowUpgradesAndTheFirstFullTank) {
    Profile& p = Profile::instance();
    level->dieselPricePerLiter = 0.6f;
    EXPECT_FLOAT_EQ(level->GetGasPrice(EVehicleType::Diesel), 0.6f);
    // Quality 3 raises the diesel price from 0.6 to 1.5, and the helicopter pays the same price.
    p.levelCache()->gasQuality = 3;
    EXPECT_FLOAT_EQ(level->GetGasPrice(EVehicleType::Diesel), 1.5f);
    EXPECT_FLOAT_EQ(level->GetGasPrice(EVehicleType::Helicopter), 1.5f);

    EXPECT_FLOAT_EQ(level->GetTankEnergyRemovalSpeed(EVehicleType::Diesel), 0.4f);
    // The flag takes diesel from 0.4 to 0.5; the helicopter has its own, slower 0.3.
    p.hasFilledUpTank = true;
    EXPECT_FLOAT_EQ(level->GetTankEnergyRemovalSpeed(EVehicleType::Helicopter), 0.3f);
    EXPECT_FLOAT_EQ(level->GetTankEnergyRemovalSpeed(EVehicleType::Diesel), 0.5f);

    EXPECT_FLOAT_EQ(level->GetVipVehicleSpawnChance(), 0.0f);
    p.levelCache()->vipPopularity = 2;
    EXPECT_FLOAT_EQ(level->GetVipVehicleSpawnChance(), 16.0f);
}

TEST_F(LevelTest, SpawnPointsAreHandedOutFreeFirstThenTheFirstAgain) {
    for (int i = 0; i < 3; ++i) {
        GameObject* p = GameObject::Create(std::string("P").append(std::to_string(i)));
        // Each point's x equals its index, so the list of x values shows which points were handed
        // out and in what order.
        p->transform().SetPosition(Vector3(static_cast<float>(i), 0, 0));
        level->pumpAssistantSpawnLocations.push_back(&p->transform());
    }
    std::vector<float> xs;
    for (int i = 0; i < 4; ++i) {
        engine::Transform* t = level->GetAssistantSpawnLocation(EAssistantType::Pump);
        ASSERT_NE(t, nullptr);
        xs.push_back(t->position().x);
        // The test records the position as taken, which is what moves the next request on. After
        // 0, 1 and 2 are all taken, the fourth request gets point 0 again.
        level->takenAssistantPositions.push_back(t->position());
    }
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 0}));
    // Pump points do not stand in for oil ones: with no oil location to give, the result is null.
    EXPECT_EQ(level->GetAssistantSpawnLocation(EAssistantType::Oil), nullptr);
}

TEST_F(LevelTest, EachRushHourCallSchedulesItsOwnEnd) {
    level->rushHourDuration = 10;
    level->EnableRushHour();
    world.RunSeconds(5.0f);
    level->EnableRushHour();
    // The first call ends at 10 s and the second would end at 15 s. The clock now stands at about
    // 10.2 s, so the first end has switched rush hour off with almost five seconds of the second
    // still to run.
    world.RunSeconds(5.2f);
    EXPECT_FALSE(level->isRushHour) << "the first end still ends it";
    level->EnableRushHour();
    EXPECT_TRUE(level->isRushHour);
}

TEST_F(LevelTest, ContainersMayBeFilledOnLevelOneOnlyAfterTheOilTour) {
    Profile& p = Profile::instance();
    EXPECT_FALSE(level->CanFillupContainers());
    // No frame is run between the two checks, so the answer must come from the profile at the
    // moment of asking.
    p.levelCache()->cameraTravels.push_back(ECameraTravelType::OilTanks);
    EXPECT_TRUE(level->CanFillupContainers());
    p.level = 2;
    p.cacheId = 1;
    EXPECT_TRUE(level->CanFillupContainers());
}

// Has no behaviour of its own; the test reads only its enabled flag.
struct Watched : engine::Behaviour {};

TEST_F(LevelTest, ObserversSwitchTheirTargetWithVisibility) {
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<engine::Camera>();
    GameObject* car = GameObject::Create("Car");
    // The camera is left where it was created, so z = 10 lies in view and z = -10, set later, lies
    // behind it.
    car->transform().SetPosition(Vector3(0, 0, 10));
    auto* r = car->AddComponent<engine::Renderer>();
    auto* target = car->AddComponent<Watched>();
    auto* o = car->AddComponent<Observer>();
    o->renderer = r;
    o->target = target;
    // Visibility is noticed as frames run, so the target's flag is read only after a few of them.
    world.RunFrames(3);
    EXPECT_TRUE(target->enabled());
    car->transform().SetPosition(Vector3(0, 0, -10));
    world.RunFrames(3);
    EXPECT_FALSE(target->enabled());
    engine::Object::Destroy(car);
    world.RunFrames(1);
    // A destroyed observer must also leave the level's list, or the level would go on holding an
    // entry for an object that is gone.
    EXPECT_TRUE(level->observers.empty());
}

TEST_F(LevelTest, MoveLevelAreaSignsAndMovesThePlayer) {
    GameObject* area = GameObject::Create("ToLevel2");
    // The area stays off while it is being set up, because its sign is written when it is switched
    // on and needs textLevel and targetLevel by then.
    area->SetActive(false);
    GameObject* sign = GameObject::Create("Sign");
    sign->transform().SetParent(&area->transform());
    auto* text = sign->AddComponent<engine::TextMesh>();
    auto* box = area->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = Vector3(2, 2, 2);
    auto* move = area->AddComponent<MoveLevelArea>();
    move->textLevel = text;
    move->targetLevel = 2;
    move->type = EMoveLevelType::Next;
    area->SetActive(true);
    EXPECT_EQ(text->text, "回到\n关卡 2");

    GameObject* player = GameObject::Create("Player");
    player->tag = engine::ETag::Player;
    player->AddComponent<engine::BoxCollider>();
    // A kinematic body is not moved by forces, so the player stays exactly where the test puts it.
    player->AddComponent<engine::Rigidbody>()->isKinematic = true;
    // The trigger reaches 1 unit from its centre, so at z = 5 the player is well outside and the
    // level must still be 1. Moving to the centre is what sets off the change.
    player->transform().SetPosition(Vector3(0, 0, 5));
    world.RunFrames(2);
    EXPECT_EQ(Profile::instance().level, 1);
    player->transform().SetPosition(Vector3(0, 0, 0));
    world.RunFrames(2);
    EXPECT_EQ(Profile::instance().level, 2);
    EXPECT_EQ(Profile::instance().moveLevelType, EMoveLevelType::Next);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "Main");
}

}  // namespace
