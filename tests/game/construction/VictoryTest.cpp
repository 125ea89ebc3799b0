/*
 * Plays the purchase of a level's finish spot and checks what winning changes: game state,
 * profile, victory window and the move area. The spot's onBuild event and the window's button are
 * bound by component and method name, so the tests go through the same kind of calls as level
 * data. Most of the flow comes from BuildFixture: make the spot, wake it, stand on it and count
 * ticks. The last test buys or restores the spot where no win is due and expects only the move
 * area to appear.
 */
#include "construction/FinishBuildArea.h"
#include "game/construction/BuildFixture.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "ui/UIVictoryWindow.h"

using namespace game;
using engine::Vector3;

namespace {

// A call as level data binds it.
engine::PersistentCall Call(engine::GameObject* target, const char* component, const char* method) {
    // The component and method are plain strings, so the compiler does not notice when one of them
    // is renamed; the tests here would.
    engine::PersistentCall c;
    c.target = target;
    c.component = component;
    c.method = method;
    return c;
}

class VictoryTest : public fixtures::BuildFixture {
protected:
    void SetUp() override {
        BuildFixture::SetUp();
        engine::GameObject* windowGo = engine::GameObject::Create("Victory");
        engine::GameObject* panel = engine::GameObject::Create("Panel");
        panel->transform().SetParent(&windowGo->transform(), false);
        window = windowGo->AddComponent<UIVictoryWindow>();
        window->panel = panel;
        panel->SetActive(false);
        engine::GameObject* buttonGo = engine::GameObject::Create("Continue");
        buttonGo->transform().SetParent(&panel->transform(), false);
        button = buttonGo->AddComponent<engine::Button>();
        button->onClick.persistent.push_back(Call(windowGo, "UIVictoryWindow", "Continue"));
        moveArea = engine::GameObject::Create("MoveArea");
        moveArea->SetActive(false);
        // This is exactly the price of the finish spot in MakeFinish, so the purchase can be
        // completed with nothing to spare.
        Profile::instance().dollars = 6000;
    }

    // The level's last spot, bound to win as level data binds it, with a move area to reveal.
    FinishBuildArea* MakeFinish() {
        FinishBuildArea* spot = MakeSpot<FinishBuildArea>("L.Finish", {0, 0, 0}, 6000);
        spot->onBuild.persistent.push_back(Call(&spot->gameObject(), "FinishBuildArea", "OnBuild"));
        engine::PersistentCall reveal = Call(moveArea, "GameObject", "SetActive");
        // SetActive takes an argument, so the kind and the value must both be set for the call to
        // pass true.
        reveal.argKind = engine::MethodArg::Bool;
        reveal.arg.b = true;
        spot->onBuild.persistent.push_back(reveal);
        return spot;
    }
    void OnLevel(int n) {
        // Levels count from 1 and cache ids from 0, so level 3 goes with cacheId 2. Both must be
        // moved together.
        Profile::instance().level = n;
        Profile::instance().cacheId = n - 1;
    }

    UIVictoryWindow* window = nullptr;
    engine::Button* button = nullptr;
    engine::GameObject* moveArea = nullptr;
};

TEST_F(VictoryTest, BuildingTheFinishWinsTheLevelAndContinueGoesThroughMain) {
    world.Step(0.02f);
    gm->Play();
    cache().arrowTargetX = 4;
    FinishBuildArea* spot = MakeFinish();
    Wake(*spot);
    StandAt({0, 0, 0});
    // Paying the 6000 takes 18 ticks. Stopping after 17 shows that the win comes with the final
    // payment and not on arrival.
    Ticks(17);
    EXPECT_TRUE(gm->IsInProgress());
    EXPECT_FALSE(UIVictoryWindow::IsOpen());
    Ticks(1);
    ASSERT_TRUE(spot->isBuilt);
    EXPECT_TRUE(gm->IsVictory());
    EXPECT_EQ(Profile::instance().level, 2);
    EXPECT_TRUE(Profile::instance().canSaveToCache);
    EXPECT_FALSE(Profile::instance().shouldFlushProfile);
    EXPECT_EQ(cache().arrowTargetX, 0.0f) << "the guidance arrow is cleared";
    EXPECT_TRUE(moveArea->activeSelf());
    EXPECT_TRUE(UIVictoryWindow::IsOpen());

    button->Click();
    // The click gets one frame to take effect before the active scene is read.
    world.Step(0.02f);
    ASSERT_NE(engine::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "Main");
}

TEST_F(VictoryTest, WinningTheLastLevelStopsSavingAndWrapsToTheFirst) {
    // Level 3 is the last one here: winning it leads to level 1 instead of 4.
    OnLevel(3);
    FinishBuildArea* spot = MakeFinish();
    Wake(*spot);
    StandAt({0, 0, 0});
    Ticks(18);
    EXPECT_TRUE(gm->IsVictory());
    EXPECT_EQ(Profile::instance().level, 1);
    EXPECT_FALSE(Profile::instance().canSaveToCache);
    EXPECT_TRUE(Profile::instance().shouldFlushProfile);
}

// A finished level visited again restores its finish spot: the move area comes back, but the
// level is not won a second time.
TEST_F(VictoryTest, ARestoredFinishOrACompletedLevelDoesNotWinAgain) {
    struct Case {
        const char* name;
        bool restored;
        bool completed;
    };
    world.Step(0.02f);
    for (const Case c : {Case{"restored from the save", true, false}, Case{"level unlocked from the HUD", false, true}}) {
        SCOPED_TRACE(c.name);
        // Flushing drops the level and cache left by the previous case. The dollars have to be set
        // again afterwards, since they are part of the same profile.
        Profile::Flush();
        Profile::instance().dollars = 6000;
        moveArea->SetActive(false);
        gm->SetState(EGameState::InProgress);
        // The saved state must be in the cache before Wake, and after the flush above, which would
        // discard it.
        if (c.restored) Saved("L.Finish", "1", "0");
        cache().isCompleted = c.completed;
        FinishBuildArea* spot = MakeFinish();
        Wake(*spot);
        StandAt({0, 0, 0});
        // A restored spot is built without payment, so one tick is enough. The other case pays in
        // full and needs all 18.
        Ticks(c.restored ? 1 : 18);
        ASSERT_TRUE(spot->isBuilt);
        EXPECT_TRUE(moveArea->activeSelf());
        EXPECT_TRUE(gm->IsInProgress());
        EXPECT_EQ(Profile::instance().level, 1);
        EXPECT_FALSE(UIVictoryWindow::IsOpen());
        // The player leaves and the old spot is retired before the next case, which makes another
        // spot at the same place with the same save id. Clearing the table keeps that id from
        // being listed twice.
        StandAt({0, 0, -10});
        world.Step(0.1f);
        spot->gameObject().SetActive(false);
        database->entities.clear();
    }
}

}  // namespace
