// The second level's content: the cable task that opens the charger row, the electric look,
// and the walks between the levels with each level kept as it was left.
#include <gtest/gtest.h>

#include "game/ShippedGameFixture.h"
#include "construction/BaseBuildArea.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "fuel/Plug.h"
#include "fuel/PlugArea.h"
#include "fuel/PlugTargetArea.h"
#include "fuel/Pump.h"
#include "player/Player.h"
#include "platform/scene/SceneManager.h"
#include "ui/UIVictoryWindow.h"

using namespace game;
using engine::GameObject;

namespace {

class Level2Test : public fixtures::ShippedGameFixture {
protected:
    Level2Test() : ShippedGameFixture(5) {}

    // Starts the game on `level`, as a profile stored there would.
    void StartOn(int level) {
        // The level has to be stored before Main is loaded, since the game goes on from there to
        // the level named in the profile.
        Profile::instance().level = level;
        engine::SceneManager::LoadScene("Main");
        world.RunSeconds(1.0f);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level " + std::to_string(level));
    }
    BaseBuildArea* Spot(const char* name) {
        // Spots are matched by their full path under "Spots/", hidden ones included, because the
        // first charger stays inactive until the cables are laid.
        for (BaseBuildArea* s : world.FindObjectsOfType<BaseBuildArea>(true))
            if (s->transform().GetPath() == std::string("Spots/") + name) return s;
        return nullptr;
    }
    void WalkTo(const char* object) {
        // The player is set down on the object at once instead of walking, and the short run
        // afterwards gives the areas there time to notice.
        Player::singleton->transform().SetPosition(GameObject::Find(object)->transform().position());
        world.RunSeconds(0.3f);
    }
    // Every spot of the level's cache saved as built: the level as a player who won it left it.
    static void SaveWon(int level, const std::vector<std::string>& ids) {
        // Levels count from 1 but the cache list from 0, so level 2 is found at index 1.
        LevelCache& c = Profile::instance().levelCacheItems[static_cast<size_t>(level - 1)];
        for (const std::string& id : ids) {
            c.GetOrSet(id).Add("isBuilt", "1");
            c.GetOrSet(id).Add("amountLeft", "0");
        }
    }
    const std::vector<std::string> level1Spots = {"L1.Pump1.Spot", "L1.Pump2.Spot", "L1.Tank2.Spot", "L1.Diesel1.Spot", "L1.Kiosk.Spot",
                                                  "L1.Diesel2.Spot", "L1.Stand.Spot", "L1.Tank3.Spot", "L1.Pump3.Spot", "L1.Finish.Spot"};
    const std::vector<std::string> level2Spots = {"L2.Pump1.Spot", "L2.Pump2.Spot", "L2.Tank2.Spot", "L2.Diesel1.Spot", "L2.Kiosk.Spot",
                                                  "L2.Diesel2.Spot", "L2.Stand.Spot", "L2.Tank3.Spot", "L2.Pump3.Spot", "L2.Finish.Spot"};
};

// Carries three cables from the reel to the junction and checks that the third one solves the
// task, reveals the first charger and turns the arrow to it. The look of the station, its prices
// and the hidden charger are checked beforehand.
TEST_F(Level2Test, ThreeCablesOpenTheFirstChargerOfAnElectricStation) {
    StartOn(2);
    ASSERT_TRUE(Level::singleton->useElectricPower);
    // Hidden pumps are included, so one of the wrong type can't go unnoticed until it is built.
    for (Pump* p : world.FindObjectsOfType<Pump>(true))
        EXPECT_EQ(p->type, EPumpType::Electric) << p->transform().GetPath();
    BaseBuildArea* first = Spot("Pump 1");
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->gameObject().activeSelf()) << "no charger before the cables";
    EXPECT_EQ(first->cost, 500);
    EXPECT_EQ(Spot("Service Hall")->cost, 25000);

    PlugTargetArea* sockets = GameObject::Find("Cables/Junction")->GetComponent<PlugTargetArea>();
    for (int i = 0; i < 3; ++i) {
        // Leaving both areas at the start of each round makes the player enter the reel anew every
        // time.
        WalkTo("Spots");  // the origin, clear of both areas
        WalkTo("Cables/Reel");
        // Confirms that a cable was picked up before it is taken to the junction, so a failure
        // names the round in which the reel gave none.
        ASSERT_TRUE(Player::singleton->currentPlug) << "cable " << i + 1;
        WalkTo("Cables/Junction");
    }
    EXPECT_TRUE(sockets->isSolved);
    EXPECT_TRUE(first->gameObject().activeSelf());
    const LevelCache& c = *Profile::instance().levelCache();
    EXPECT_EQ(engine::Vector3(c.arrowTargetX, c.arrowTargetY, c.arrowTargetZ), first->transform().position());
}

// Starts from two levels saved as won, walks from level 2 to level 1 and back, and checks after
// each arrival that the place, the built spots and the stored level are right and that no victory
// is declared again.
TEST_F(Level2Test, WalkingBackAndForthRestoresEachLevelAsItWasLeftAndWinsNeitherAgain) {
    SaveWon(1, level1Spots);
    SaveWon(2, level2Spots);
    // The cable task has an entry of its own next to the spots, so SaveWon does not cover it.
    // Index 1 is level 2.
    Profile::instance().levelCacheItems[1].GetOrSet("L2.Cables").Add("isSolved", "1");
    StartOn(2);
    EXPECT_FALSE(GameManager::singleton->IsVictory());
    EXPECT_TRUE(GameObject::Find("Exits/To Level 3")->activeInHierarchy());
    // An arbitrary amount, set after loading so that any payment or loss during the walk would
    // show.
    Profile::instance().dollars = 1234;

    WalkTo("Exits/To Level 1");
    world.RunSeconds(1.0f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 1");
    EXPECT_EQ(Profile::instance().level, 1);
    // The pending move must be cleared on arrival, or it would still be set after the level has
    // loaded.
    EXPECT_EQ(Profile::instance().moveLevelType, EMoveLevelType::None);
    // The arrival point belongs to the exit that leads back: coming from level 2, the player
    // stands at level 1's exit to level 2.
    EXPECT_EQ(Player::singleton->transform().position(), GameObject::Find("Exits/To Level 2/Arrival")->transform().position())
        << "arrives by the way to the level it came from";
    for (BaseBuildArea* spot : world.FindObjectsOfType<BaseBuildArea>(true)) EXPECT_TRUE(spot->isBuilt) << spot->transform().GetPath();
    EXPECT_FALSE(GameManager::singleton->IsVictory());
    EXPECT_FALSE(UIVictoryWindow::IsOpen());
    EXPECT_EQ(Profile::instance().dollars, 1234);

    WalkTo("Exits/To Level 2");
    world.RunSeconds(1.0f);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 2");
    EXPECT_EQ(Player::singleton->transform().position(), GameObject::Find("Exits/To Level 1/Arrival")->transform().position());
    EXPECT_TRUE(GameObject::Find("Cables/Junction")->GetComponent<PlugTargetArea>()->isSolved);
    // A plug without a parent is neither carried by the player nor hanging on the reel.
    for (Plug* p : world.FindObjectsOfType<Plug>()) EXPECT_EQ(p->transform().parent(), nullptr) << "in its socket";
    EXPECT_TRUE(Spot("Service Hall")->isBuilt);
    EXPECT_FALSE(GameManager::singleton->IsVictory());
    EXPECT_EQ(Profile::instance().level, 2);
}

}  // namespace
