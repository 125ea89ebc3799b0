/*
 * Checks the camera that follows the player and the tours that take it to a place and back. A tour
 * starts with Trigger on the manager, which looks for an entry of the given type. While the look
 * is travelling the player cannot move, and the entry's message is shown on the way out. The tests
 * step the world in small frames and compare the camera's position with the place it would hold
 * while following.
 */
#include "core/GameManager.h"
#include "game/GameFixture.h"
#include "platform/render/Camera.h"
#include "player/CameraTravelManager.h"
#include "player/PlayerController.h"
#include "player/PlayerLook.h"
#include "ui/UIMessage.h"

using namespace game;
using engine::Vector3;

namespace {

class CameraTravelTest : public fixtures::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        cam->isMain = true;
        player = MakePlayer({0, 0, 0});
        player->controller = player->gameObject().AddComponent<PlayerController>();
        look = player->gameObject().AddComponent<PlayerLook>();
        // With the player at the origin this offset is also the camera's follow position, which
        // Moved and the tour distances rely on.
        look->cameraOffset = {0, 10, -10};
        player->look = look;
        engine::GameObject* banner = engine::GameObject::Create("Message");
        auto* m = banner->AddComponent<UIMessage>();
        m->panel = engine::GameObject::Create("Panel");
        m->textMessage = m->panel->AddComponent<engine::Text>();
        message = m;
        engine::GameObject* spot = engine::GameObject::Create("Spot");
        // The spot lies 30 units from the follow position along x alone, so a distance travelled
        // can be read as speed times time.
        spot->transform().SetPosition(Vector3(0, 10, -10) + Vector3(30, 0, 0));
        manager = engine::GameObject::Create("Tours")->AddComponent<CameraTravelManager>();
        entry = spot->AddComponent<CameraTravelEntity>();
        entry->type = ECameraTravelType::OilTanks;
        entry->location = &spot->transform();
        entry->message = "油罐空了";
        manager->entities.push_back(entry);
        world.Step(0.01f);
    }
    // Distance from the follow position. It holds only while the player stays at the origin.
    float Moved() const { return Vector3::Distance(cam->transform().position(), Vector3(0, 10, -10)); }

    engine::Camera* cam = nullptr;
    Player* player = nullptr;
    PlayerLook* look = nullptr;
    UIMessage* message = nullptr;
    CameraTravelManager* manager = nullptr;
    CameraTravelEntity* entry = nullptr;
};

TEST_F(CameraTravelTest, FollowsRigidlyThenTourGoesOutHoldsAndReturnsWithTheMessageOnTheWayOut) {
    EXPECT_EQ(cam->transform().position(), Vector3(0, 10, -10));
    manager->Trigger(ECameraTravelType::OilTanks);
    EXPECT_TRUE(look->isTraveling);
    EXPECT_FALSE(player->controller->CanMove()) << "no walking or paying during a tour";
    EXPECT_TRUE(message->panel->activeSelf());
    EXPECT_EQ(message->textMessage->text, "油罐空了");
    // At 10 units per second 1.98 s cover 19.8 units, inside the tolerance around 20. The way out
    // ends after 2 s even though the spot is 30 units off.
    world.RunSeconds(1.98f, 0.01f);
    EXPECT_NEAR(Moved(), 20.0f, 0.25f) << "30 units away at 10 per second: not there after 2 s";
    world.RunSeconds(0.04f, 0.01f);
    EXPECT_FALSE(message->panel->activeSelf()) << "hidden when the return starts";
    EXPECT_TRUE(look->isTraveling);
    // By now 2.52 s have passed, 0.52 s of them on the way back. At 20 units per second that
    // covers 10.4 of the 20 units and leaves about 9.6.
    world.RunSeconds(0.5f, 0.01f);
    EXPECT_NEAR(Moved(), 9.5f, 1.0f) << "the return runs at twice the speed";
    // The return of 20 units takes 1 s, so the whole tour lasts 3 s and is over at 3.04 s.
    world.RunSeconds(0.52f, 0.01f);
    EXPECT_FALSE(look->isTraveling);
    EXPECT_TRUE(player->controller->CanMove());
    EXPECT_LT(Moved(), 1e-4f) << "snaps back to the follow";
}

TEST_F(CameraTravelTest, EachTourOnceAndAMissingEntryRecordsNothing) {
    LevelCache& cache = *Profile::instance().levelCache();
    // No entry has the type Shop. The request must leave no record, because a recorded tour counts
    // as already shown.
    manager->Trigger(ECameraTravelType::Shop);
    EXPECT_TRUE(cache.cameraTravels.empty());
    EXPECT_FALSE(look->isTraveling);
    manager->Trigger(ECameraTravelType::OilTanks);
    // 3.2 s outlast the 3 s tour, so the second request is refused because of the record and not
    // because a tour is still running.
    world.RunSeconds(3.2f, 0.02f);
    manager->Trigger(ECameraTravelType::OilTanks);
    EXPECT_FALSE(look->isTraveling);
    EXPECT_EQ(cache.cameraTravels, std::vector<ECameraTravelType>{ECameraTravelType::OilTanks});
}

// A scene that lists the player before its camera: the look wakes while there is no camera.
class CameraFollowTest : public fixtures::GameFixture {};

TEST_F(CameraFollowTest, ACameraThatWakesAfterThePlayerIsFollowedAndToured) {
    Player* player = MakePlayer({5, 0, 5});
    player->controller = player->gameObject().AddComponent<PlayerController>();
    auto* look = player->gameObject().AddComponent<PlayerLook>();
    look->cameraOffset = {0, 10, -10};
    player->look = look;
    engine::GameObject* camObject = engine::GameObject::Create("Camera");
    // The start position differs from the follow position, so a camera that is not picked up would
    // fail the check below. The pitch of 55 degrees must survive, since following sets the
    // position only.
    camObject->transform().SetPositionAndRotation({1, 2, 3}, engine::Quaternion::Euler(55, 0, 0));
    camObject->AddComponent<engine::Camera>()->isMain = true;
    auto* tours = engine::GameObject::Create("Tours")->AddComponent<CameraTravelManager>();
    engine::GameObject* spot = engine::GameObject::Create("Spot");
    spot->transform().SetPosition({40, 10, 0});
    auto* entry = spot->AddComponent<CameraTravelEntity>();
    entry->type = ECameraTravelType::OilTanks;
    entry->location = &spot->transform();
    tours->entities.push_back(entry);

    world.Step(0.01f);
    EXPECT_EQ(camObject->transform().position(), Vector3(5, 10, -5)) << "follows";
    EXPECT_LT(engine::Quaternion::Angle(camObject->transform().rotation(), engine::Quaternion::Euler(55, 0, 0)), 0.01f)
        << "keeps the camera's own angle";
    tours->Trigger(ECameraTravelType::OilTanks);
    // Half a second at 10 units per second is about 5 units, so the limit of 4 leaves room for a
    // late first frame.
    world.RunSeconds(0.5f, 0.01f);
    EXPECT_TRUE(look->isTraveling);
    EXPECT_GT(Vector3::Distance(camObject->transform().position(), Vector3(5, 10, -5)), 4.0f) << "on its way out";
}

}  // namespace
