/*
 * Checks how the player moves and which state it takes under input, forced pushes, terrain, the
 * scooter, victory, a level change and the pump nozzle's rope. A stub replaces the real input, so
 * a test sets a direction, steps the world and reads the position and state. SetUp leaves the
 * level waiting for its first tap, so tests that need walking call Play first. The rope tests at
 * the end build on the same fixture and add a pump with its nozzle in the player's hand.
 */
#include "core/ControllerManager.h"
#include "game/GameFixture.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"

using namespace game;
using engine::GameObject;
using engine::Vector3;

namespace {

// Input that tests steer directly.
struct StubInput : engine::Behaviour, IInputController {
    Vector3 direction{0, 0, 0};
    Vector3 GetDirection() const override { return direction; }
    EControllerType Type() const override { return EControllerType::Joystick; }
    bool IsClickButtonPressed() const override { return false; }
    void Reset() override { direction = Vector3::zero; }
};

class PlayerTest : public fixtures::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        input = GameObject::Create("Input")->AddComponent<StubInput>();
        // The manager's input is shared beyond this fixture, so each SetUp points it at the stub
        // it has just made.
        ControllerManager::input = input;
        player = MakePlayer(Vector3(0, 0, 0));
        controller = player->gameObject().AddComponent<PlayerController>();
        player->controller = controller;
        world.Step(0.02f);  // the level wakes and waits for the first tap
    }
    StubInput* input = nullptr;
    Player* player = nullptr;
    PlayerController* controller = nullptr;
};

TEST_F(PlayerTest, InputIsIgnoredUntilTheGameStarts) {
    // The direction is held from before the start. Play alone must make it count, with no new
    // input.
    input->direction = Vector3(0, 0, 1);
    world.RunSeconds(1.0f);
    EXPECT_EQ(player->transform().position(), Vector3::zero);
    EXPECT_EQ(player->state, EPlayerState::Idle);
    gm->Play();
    world.RunSeconds(1.0f);
    EXPECT_NEAR(player->transform().position().z, 3.0f, 0.1f) << "walks at 3 units per second";
    EXPECT_EQ(player->state, EPlayerState::Run);
    input->direction = Vector3::zero;
    world.RunFrames(2);
    EXPECT_EQ(player->state, EPlayerState::Idle);
}

TEST_F(PlayerTest, AForcedDestinationIsReachedInAQuarterSecondWhileInputWaits) {
    gm->Play();
    // The destination lies along x and the input along z, so each axis shows which of the two
    // moved the player. A zero vector stands for no destination.
    controller->forcedDestination = Vector3(5, 0, 0);
    input->direction = Vector3(0, 0, 1);
    // Each step covers 0.4 units: twelve steps reach 4.8 and the thirteenth covers the last 0.2.
    world.RunFrames(13, 0.02f);  // 5 units at 20 per second: 0.25 s, so reached in the 13th step
    EXPECT_NEAR(player->transform().position().x, 5.0f, 1e-4f);
    EXPECT_EQ(player->transform().position().z, 0.0f) << "no walking while pushed";
    // This step clears the reached destination. Walking is expected only from the step after it.
    world.Step(0.02f);
    EXPECT_EQ(controller->forcedDestination, Vector3::zero);
    world.Step(0.02f);
    EXPECT_GT(player->transform().position().z, 0.0f) << "input resumes";
}

TEST_F(PlayerTest, ThePlayerNeverSinksBelowTheTerrain) {
    GameObject* terrain = GameObject::Create("Terrain");
    terrain->transform().SetPosition(Vector3(0, 0.5f, 0));
    level->terrain = terrain;
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(player->transform().position().y, 0.5f);
}

TEST_F(PlayerTest, TheScooterRidesFasterAndStaysInItsState) {
    GameObject* board = GameObject::Create("Board");
    board->transform().SetParent(&player->transform());
    player->hoverboard = board;
    Profile::instance().hasEquippedScooter = true;
    gm->Play();
    input->direction = Vector3(0, 0, 1);
    world.RunSeconds(1.0f);
    // Walking would reach about 3.0 in this second, so 3.5 can be passed only by riding.
    EXPECT_GT(player->transform().position().z, 3.5f) << "faster than walking, though leaning forward";
    input->direction = Vector3::zero;
    // On foot a released stick gives Idle, but on the scooter the state has to stay Scooter.
    world.RunFrames(3);
    EXPECT_EQ(player->state, EPlayerState::Scooter);
    EXPECT_TRUE(board->activeSelf());
}

TEST_F(PlayerTest, VictoryTurnsThePlayerToFaceTheCamera) {
    GameObject* cam = GameObject::Create("Camera");
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition(Vector3(0, 10, -10));
    world.Step(0.02f);
    gm->SetState(EGameState::Victory);
    // The sideways input must neither move the player nor change its state or facing after
    // victory.
    input->direction = Vector3(1, 0, 0);
    world.RunSeconds(0.5f);
    EXPECT_EQ(player->state, EPlayerState::Victory);
    EXPECT_EQ(player->transform().position(), Vector3::zero);
    // The camera stands at z -10, so facing it means a forward vector near (0, 0, -1). The limit
    // allows about 8 degrees of error.
    EXPECT_LT(player->transform().forward().z, -0.99f);
}

TEST_F(PlayerTest, ArrivalThroughALevelMovePlacesThePlayerAtTheMatchingArea) {
    GameObject* area = GameObject::Create("FromLevel1");
    auto* move = area->AddComponent<MoveLevelArea>();
    GameObject* spot = GameObject::Create("Spot");
    spot->transform().SetPosition(Vector3(7, 0, 3));
    move->spawnLocation = &spot->transform();
    level->fromLevelArea = move;
    Profile::instance().moveLevelType = EMoveLevelType::Next;
    // The player from SetUp has already run its first step. A second one, made after the area and
    // the move type are set, goes through the arrival.
    Player* arriving = MakePlayer(Vector3(0, 0, 0));
    world.Step(0.02f);
    EXPECT_EQ(arriving->transform().position(), Vector3(7, 0, 3));
    // The move type is used up by the arrival, so a later player is not placed at the area again.
    EXPECT_EQ(Profile::instance().moveLevelType, EMoveLevelType::None);
}

}  // namespace

#include "fuel/Pistol.h"
#include "fuel/Pump.h"
#include "oil/Container.h"
#include "platform/sdk/Sdk.h"

namespace {

class RopeTest : public PlayerTest {
protected:
    // Puts the nozzle in the player's hand 7.5 units from the pump and starts the game. The cohort
    // is configured before the pump exists, so nothing here wakes under another one. Call it once,
    // at the start of a test.
    void Carry(const std::string& cohort) {
        engine::SdkConfig config;
        config.cohort = cohort;
        std::string error;
        ASSERT_TRUE(engine::Sdk::Configure(config, error)) << error;
        GameObject::Create("Tank")->AddComponent<Container>()->amount = 100;  // a dry pump takes its nozzle back
        GameObject* pumpObject = GameObject::Create("Pump");
        // The pump stays inactive until it and its nozzle point at each other, so neither wakes
        // half wired.
        pumpObject->SetActive(false);
        pump = pumpObject->AddComponent<Pump>();
        GameObject* nozzle = GameObject::Create("Nozzle");
        nozzle->transform().SetParent(&pumpObject->transform());
        pistol = nozzle->AddComponent<Pistol>();
        pistol->pump = pump;
        pump->pistol = pistol;
        pumpObject->SetActive(true);
        world.Step(0.02f);
        player->transform().SetPosition(Vector3(0, 0, 7.5f));
        player->transform().SetRotation(engine::Quaternion::identity);
        player->SetCurrentPistol(pistol);
        gm->Play();
    }
    void TearDown() override {
        // The SDK configuration is process-wide. Without the reset the cohort would carry over
        // into later tests.
        engine::Sdk::Reset();
        PlayerTest::TearDown();
    }
    Pump* pump = nullptr;
    Pistol* pistol = nullptr;
};

TEST_F(RopeTest, TheNozzleRopeHoldsThePlayerWithinReach) {
    Carry("Default");
    input->direction = Vector3(0, 0, 1);  // away from the pump: 7.5 + 1 >= 8
    world.RunFrames(5, 0.02f);
    EXPECT_FLOAT_EQ(player->transform().position().z, 7.5f);
    EXPECT_EQ(player->GetCurrentPistol(), pistol) << "outside the cohort the nozzle stays in hand";
    input->direction = Vector3(0, 0, -1);  // back toward the pump
    // 60 frames are 1.2 s, or about 3.6 units at walking speed, so getting below 7.0 leaves a wide
    // margin.
    world.RunFrames(60, 0.02f);
    EXPECT_LT(player->transform().position().z, 7.0f);
}

TEST_F(RopeTest, InTheRopeSnappingCohortTheNozzleGoesBackToItsPump) {
    Carry("Rope Snapping");
    input->direction = Vector3(0, 0, 1);
    // The same step outward that only stops the player in the default cohort takes the nozzle out
    // of the hand here.
    world.RunFrames(2, 0.02f);
    EXPECT_EQ(player->GetCurrentPistol(), nullptr);
    EXPECT_EQ(pistol->transform().parent(), &pump->transform());
}

}  // namespace
