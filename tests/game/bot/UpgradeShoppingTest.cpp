// The bot's shopping on the first level: it walks onto the upgrade pad, hires and buys what
// it can well afford, and never spends more than a third of its dollars on one purchase.
#include <gtest/gtest.h>

#include "game/ShippedGameFixture.h"
#include "bot/Autoplay.h"
#include "construction/BaseBuildArea.h"
#include "construction/UpgradeArea.h"
#include "persistence/LevelCache.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"

namespace game {
namespace {

class UpgradeShoppingTest : public fixtures::ShippedGameFixture {
protected:
    UpgradeShoppingTest() : ShippedGameFixture(5) {}
};

TEST_F(UpgradeShoppingTest, BotHiresAndUpgradesWithinAThirdOfItsDollars) {
    Autoplay bot;
    world.RunFrames(5);
    ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 1");
    std::vector<UpgradeArea*> pads = world.FindObjectsOfType<UpgradeArea>(true);
    ASSERT_FALSE(pads.empty());
    for (UpgradeArea* pad : pads) pad->gameObject().SetActive(true);
    // Build spots come first for the bot; without them it is free to shop.
    for (BaseBuildArea* spot : world.FindObjectsOfType<BaseBuildArea>()) spot->gameObject().SetActive(false);
    Profile& p = Profile::instance();
    p.dollars = 3000;
    LevelCache& cache = *p.levelCache();
    int upgrades = cache.statistics.totalUpgrades;
    for (int frame = 0; frame < 60 * 90; ++frame) {
        int before = p.dollars;
        world.Step(1 / 60.0f);
        if (cache.statistics.totalUpgrades == upgrades) continue;
        upgrades = cache.statistics.totalUpgrades;
        EXPECT_LE((before - p.dollars) * 3, before) << "frame " << frame;
    }
    EXPECT_GE(cache.statistics.totalUpgrades, 2);
    ASSERT_GE(cache.peopleList.size(), 1u);
    for (const PeopleInfo& hired : cache.peopleList) EXPECT_FALSE(hired.name.empty());
}

}  // namespace
}  // namespace game
