/*
 * Tests a cable-laying task end to end by moving a player between two trigger areas and reading
 * the state left behind. The source area puts a cable in the player's hand, the target area takes
 * it into a socket, and the third cable completes and saves the task. The fixture wires both areas
 * to each other while they are inactive and activates them last. Visits register when the player
 * enters an area, so a repeat visit has to pass through the far corner first.
 */
#include "fuel/Plug.h"
#include "fuel/PlugArea.h"
#include "fuel/PlugTargetArea.h"
#include "game/GameFixture.h"
#include "persistence/LevelEntityDatabase.h"

using namespace game;
using engine::GameObject;
using engine::Vector3;

namespace {

// Three cables hanging at a source at x = 0 and three sockets at a target at x = 6; the
// player walks between them and a far corner.
class PlugTest : public fixtures::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        level->database = GameObject::Create("Db")->AddComponent<LevelEntityDatabase>();
        // The player is placed in the far corner before the areas exist, so that activating them
        // does not already count as a visit.
        player = MakePlayer(kAway);
        player->plugHandLocation = &Child(&player->gameObject(), "Hand", Vector3(0.5f, 1, 0))->transform();
        Build();
    }

    // The offset is relative to the parent: plug 2 under the source at the origin hangs at (1, 1,
    // 0).
    static GameObject* Child(GameObject* parent, const char* name, const Vector3& local) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetParent(&parent->transform(), false);
        go->transform().SetLocalPosition(local);
        return go;
    }
    // Stays inactive until Build has filled in the component's fields, so its start-up code does
    // not meet half-wired links.
    static GameObject* Trigger(const char* name, const Vector3& at) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider>()->isTrigger = true;
        return go;
    }

    // The task as a level lays it out, saved under one key; called again for a reload.
    void Build() {
        GameObject* src = Trigger("Cables", kSource);
        GameObject* dst = Trigger("Sockets", kTarget);
        source = src->AddComponent<PlugArea>();
        target = dst->AddComponent<PlugTargetArea>();
        source->targetArea = target;
        target->area = source;
        source->arrow = Child(src, "Arrow", Vector3::up);
        target->arrow = Child(dst, "Arrow", Vector3::up);
        for (int i = 0; i < 3; ++i) {
            Plug* p = Child(src, "Plug", Vector3(i * 0.5f, 1, 0))->AddComponent<Plug>();
            p->area = source;
            source->plugs.push_back(p);
            target->locations.push_back(&Child(dst, "Socket", Vector3(i * 0.5f, 0.5f, 0))->transform());
        }
        // Reset and hooked up before activation, because a solved task raises onRestored as it
        // starts up. After a second Build the counters hold only what the reload raised.
        completions = restores = 0;
        target->onCompletion.AddListener([this] { ++completions; });
        target->onRestored.AddListener([this] { ++restores; });
        // The same key on each Build is what lets the new target find the state saved by the old
        // one. Saved reads that key too.
        level->database->entities.push_back({dst, "L2.Cables"});
        src->SetActive(true);
        dst->SetActive(true);
        world.RunSeconds(0.05f);
    }
    void WalkTo(const Vector3& at) {
        player->transform().SetPosition(at);
        world.RunSeconds(0.05f);
    }
    // One full delivery. It starts in the corner because the previous delivery ended on the
    // target, and it passes the corner again with the cable in hand.
    void Lay() {
        WalkTo(kAway);
        WalkTo(kSource);
        WalkTo(kAway);
        WalkTo(kTarget);
    }
    // An absent entry gives an empty string, so a test that expects "0" also proves that the
    // unsolved state was written.
    std::string Saved() {
        SaveEntity* e = Profile::instance().levelCache()->GetOrSet("L2.Cables").Get("isSolved");
        return e ? e->value : "";
    }

    const Vector3 kAway{-20, 0, -20};
    const Vector3 kSource{0, 0, 0};
    const Vector3 kTarget{6, 0, 0};
    Player* player = nullptr;
    PlugArea* source = nullptr;
    PlugTargetArea* target = nullptr;
    int completions = 0;
    int restores = 0;
};

TEST_F(PlugTest, ACarriedCableGoesBackToItsPlaceWhenThePlayerReturnsToTheSource) {
    Plug* first = source->plugs[0];
    // Read before the pick-up, since the cable then moves with the hand.
    const Vector3 hanging = first->transform().position();
    WalkTo(kSource);
    ASSERT_EQ(player->currentPlug.get(), first);
    EXPECT_EQ(first->transform().parent(), player->plugHandLocation.get());
    EXPECT_EQ(source->GetAvailablePlug(), source->plugs[1].get());

    WalkTo(kAway);
    WalkTo(kSource);
    EXPECT_EQ(player->currentPlug.get(), nullptr) << "walking in with a cable hangs it back, takes none";
    EXPECT_EQ(first->transform().parent(), &source->transform());
    EXPECT_LT(Vector3::Distance(first->transform().position(), hanging), 1e-4f);
    EXPECT_EQ(source->GetAvailablePlug(), first);
}

TEST_F(PlugTest, TheThirdCableSolvesTheTaskOnceAndSavesIt) {
    for (int i = 0; i < 3; ++i) {
        Lay();
        EXPECT_EQ(player->currentPlug.get(), nullptr);
        EXPECT_EQ(completions, i == 2 ? 1 : 0) << "after cable " << i + 1;
        EXPECT_EQ(restores, 0);
        EXPECT_EQ(Saved(), i == 2 ? "1" : "0") << "after cable " << i + 1;
        EXPECT_EQ(source->plugs[i]->transform().parent(), nullptr) << "in its socket";
    }
    EXPECT_TRUE(target->isSolved);
    // A socket leaves the list once it is used, so an empty list means that all three are taken.
    EXPECT_TRUE(target->locations.empty());

    // A solved task ignores both areas.
    WalkTo(kAway);
    WalkTo(kSource);
    WalkTo(kAway);
    WalkTo(kTarget);
    EXPECT_EQ(player->currentPlug.get(), nullptr);
    EXPECT_EQ(completions, 1);
}

TEST_F(PlugTest, ASolvedTaskReloadsWithEveryCableInItsSocketAndRaisesNothing) {
    for (int i = 0; i < 3; ++i) Lay();
    WalkTo(kAway);
    // Stands in for leaving and re-entering the level: the objects go, while the profile's level
    // cache keeps the saved value. The frames run before Build keep the old and new areas from
    // sharing one.
    engine::Object::Destroy(&source->gameObject());
    engine::Object::Destroy(&target->gameObject());
    world.RunSeconds(0.05f);

    Build();
    EXPECT_TRUE(target->isSolved);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(restores, 1) << "what the completion revealed shows again";
    EXPECT_TRUE(target->locations.empty());
    for (const auto& p : source->plugs) {
        ASSERT_TRUE(p);
        EXPECT_EQ(p->transform().parent(), nullptr);
    }
    // Socket 2 sits at 2 * 0.5 = 1 along x and 0.5 up, so the last cable must lie at (7, 0.5, 0).
    EXPECT_LT(Vector3::Distance(source->plugs[2]->transform().position(), kTarget + Vector3(1, 0.5f, 0)), 1e-4f);
    EXPECT_FALSE(source->arrow->activeSelf());
    EXPECT_FALSE(target->arrow->activeSelf());
}

TEST_F(PlugTest, TheArrowsFollowWhatThePlayerCarries) {
    struct Step {
        const char* name;
        Vector3 at;
        bool sourceArrow, targetArrow;
    };
    const Step steps[] = {
        {"empty-handed", kAway, true, false},
        {"carrying a cable", kSource, false, true},
        {"cable laid", kTarget, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        WalkTo(s.at);
        // The second call does not move the player. It only runs more frames, so the arrows are
        // checked after they have settled and no new visit is made.
        WalkTo(s.at);
        EXPECT_EQ(source->arrow->activeSelf(), s.sourceArrow);
        EXPECT_EQ(target->arrow->activeSelf(), s.targetArrow);
    }
    const LevelCache* c = Profile::instance().levelCache();
    EXPECT_EQ(Vector3(c->arrowTargetX, c->arrowTargetY, c->arrowTargetZ), kSource) << "guidance back at the cables";
    // The steps above laid one cable, so two more deliveries solve the task.
    Lay();
    Lay();
    EXPECT_EQ(Vector3(c->arrowTargetX, c->arrowTargetY, c->arrowTargetZ), Vector3::zero) << "solved: no guidance";
    EXPECT_FALSE(source->arrow->activeSelf());
    EXPECT_FALSE(target->arrow->activeSelf());
}

}  // namespace
