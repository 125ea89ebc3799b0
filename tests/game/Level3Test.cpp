// The airfield, the last level: its build chain, the win that starts the game anew, and the
// bot serving aircraft.
#include <gtest/gtest.h>

#include <string>

#include "bot/Autoplay.h"
#include "construction/BaseBuildArea.h"
#include "core/GameManager.h"
#include "game/ShippedGameFixture.h"
#include "persistence/Profile.h"
#include "platform/core/Application.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/PlayerPrefs.h"
#include "traffic/HelipadSector.h"
#include "ui/UIVictoryWindow.h"

using namespace game;

namespace {

class Level3Test : public fixtures::ShippedGameFixture {
protected:
    // A fixed seed gives the same random draws on each run, so the bot's game in the second test
    // can be repeated.
    Level3Test() : ShippedGameFixture(5) {}

    // Main has not run a frame yet: the first one loads the profile's level.
    void StartAtLevel3(int dollars) {
        // Both values must be set before RunFrames, because SetUp has loaded Main but not stepped
        // it.
        Profile::instance().level = 3;
        Profile::instance().dollars = dollars;
        world.RunFrames(5);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 3");
    }
    // The search includes inactive objects, since spots further down the chain are still switched
    // off when asked for. Gives nullptr if no spot has the name.
    static BaseBuildArea* Spot(const std::string& name) {
        for (BaseBuildArea* s : engine::World::current().FindObjectsOfType<BaseBuildArea>(true))
            if (s->gameObject().name() == name) return s;
        return nullptr;
    }
};

// The order matters: each entry must be active when its turn comes, while the one after it is
// still off.
const char* const spotOrder[] = {"Pump 1", "Pump 2", "Tank 2", "Pad Pump 1", "Kiosk",
                                 "Pad Pump 2", "Lemonade Stand", "Tank 3", "Pump 3", "Hangar"};

TEST_F(Level3Test, TheChainEndsAtTheHangarWhoseWinStartsAFreshGameAtLevelOne) {
    StartAtLevel3(0);
    // Lies far enough ahead not to run out, under a key of its own, so the last check can tell a
    // profile reset from a wiped store.
    engine::PlayerPrefs::SetString("NextSpeedTime", "12/31/2099 23:59:59");  // a boost bought earlier
    GameManager* gm = GameManager::singleton.get();
    for (size_t i = 0; i < std::size(spotOrder); ++i) {
        SCOPED_TRACE(spotOrder[i]);
        BaseBuildArea* spot = Spot(spotOrder[i]);
        ASSERT_NE(spot, nullptr);
        ASSERT_TRUE(spot->gameObject().activeInHierarchy());
        if (i + 1 < std::size(spotOrder)) ASSERT_FALSE(Spot(spotOrder[i + 1])->gameObject().activeSelf());
        // Nothing left to pay and a direct call to Build skip the instalments, so the chain runs
        // on 0 dollars with nobody standing on the spots.
        spot->amountLeft = 0;
        spot->Build(false);
        // Gives the build time to switch on the next spot, which the next pass requires to be
        // active.
        world.RunSeconds(4.0f);
    }
    ASSERT_EQ(gm->helipadSectors.size(), 1u);
    EXPECT_EQ(gm->GetAvailableHelipadSectorsWithPumps().size(), 1u);
    EXPECT_EQ(Spot("Hangar")->cost, 100000);
    for (const char* pump : {"Lanes/Runway/Pump 1", "Lanes/Runway/Pump 2", "Lanes/Runway/Pump 3"})
        EXPECT_TRUE(engine::GameObject::Find(pump)->activeInHierarchy()) << pump;

    Profile& won = Profile::instance();
    // The win only marks the current profile: level back to 1, reset requested, cache saving off.
    // The data itself is cleared on the way through Main, after Continue.
    EXPECT_TRUE(gm->IsVictory());
    EXPECT_TRUE(won.shouldFlushProfile);
    EXPECT_FALSE(won.canSaveToCache);
    EXPECT_EQ(won.level, 1);
    // Stored before the next Main (a pause, say), the profile still asks for the reset.
    engine::Application::NotifyPause(true);
    world.Step(1 / 60.0f);
    engine::Application::NotifyPause(false);
    EXPECT_NE(engine::PlayerPrefs::GetString(Profile::GetProfileKey()).find("\"shouldFlushProfile\":true"), std::string::npos);

    ASSERT_TRUE(UIVictoryWindow::instance);
    UIVictoryWindow::instance->Continue();
    world.RunFrames(5);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 1");
    // Fetched again after the reload, so the checks read the profile now in use.
    Profile& fresh = Profile::instance();
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.dollars, 0);
    EXPECT_FALSE(fresh.shouldFlushProfile);
    EXPECT_TRUE(fresh.canSaveToCache);
    for (const LevelCache& c : fresh.levelCacheItems) {
        EXPECT_FALSE(c.isCompleted);
        EXPECT_EQ(c.buildingsBuilt, 0);
        EXPECT_TRUE(c.peopleList.empty());
    }
    // Levels count from 1 but this list from 0, so index 2 is Level 3.
    EXPECT_EQ(fresh.levelCacheItems[2].statistics.gasKiosksBuilt, 0) << "nothing of the airfield survives";
    EXPECT_EQ(engine::PlayerPrefs::GetString("NextSpeedTime"), "12/31/2099 23:59:59") << "boost end times live outside the profile";
}

TEST_F(Level3Test, TheBotBuildsTheAirfieldAndServesAirplanesAndHelicopters) {
    // 40000 is below the Hangar's cost of 100000, so the starting money alone cannot buy the win.
    StartAtLevel3(40000);
    Autoplay bot;
    // Reads the statistics anew on each call. The loop below asks between slices of 5 seconds, at
    // most 60 of them, so the bot has 300 game seconds.
    auto served = [] {
        const LevelStatistics& s = Profile::instance().levelCacheItems[2].statistics;
        return s.airplanesFilledUp > 0 && s.helicoptersFilledUp > 0;
    };
    // Until both kinds were served, or the level is won (the next frames would start anew).
    for (int i = 0; i < 60 && !served() && !GameManager::singleton->IsVictory(); ++i) world.RunSeconds(5.0f);
    const LevelStatistics& s = Profile::instance().levelCacheItems[2].statistics;
    EXPECT_GE(s.airplanesFilledUp, 1);
    EXPECT_GE(s.helicoptersFilledUp, 1);
    EXPECT_EQ(s.dieselVehiclesFilledUp, 0);
}

}  // namespace
