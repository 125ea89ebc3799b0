// Hired staff on the first level, working beside the bot as `--autoplay` plays it.
#include <gtest/gtest.h>

#include <set>

#include "bot/Autoplay.h"
#include "core/GameManager.h"
#include "core/Level.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "staff/OilAssistant.h"
#include "staff/PumpAssistant.h"
#include "staff/StaffWork.h"

using namespace game;

namespace {

// The staff are written into the profile before the scene loads, because level start hires from
// those records. The bot plays the player's part while the assistants work beside it, and the
// StaffWork counters then tell whether they pulled their weight.
TEST(Level1StaffTest, TwoPumpAndOneOilAssistantServeCarsAndHaulBarrelsWithoutStandingIdle) {
    engine::Debug::SetEcho(false);
    // A fixed seed makes the random draws repeat from run to run, so the thresholds below are
    // judged against the same game.
    engine::Random::InitState(5);
    // The counters are static and would otherwise carry over from tests run earlier in the same
    // process.
    StaffWork::Reset();
    std::string error;
    ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_ASSETS_DIR, error)) << error;
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
    {
        engine::World world;
        engine::InputSystem input;
        std::vector<PeopleInfo>& staff = Profile::instance().levelCacheItems.front().peopleList;
        for (EUpgradeType t : {EUpgradeType::PumpAssistant, EUpgradeType::PumpAssistant_2, EUpgradeType::OilAssistant}) {
            PeopleInfo p;
            p.type = t;
            p.name = "S";
            p.sudu = 1;
            staff.push_back(p);
        }
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Main"));
        Autoplay bot;
        world.RunFrames(5);
        GameManager* gm = GameManager::singleton.get();
        ASSERT_NE(gm, nullptr);
        ASSERT_EQ(gm->GetAssistantsCount(), 3);
        // A set keeps distinct pointers only, so two assistants sharing a spawn point would bring
        // the size below 3.
        std::set<const engine::Transform*> homes;
        for (const auto& a : gm->assistants) homes.insert(a->spawnLocation.get());
        EXPECT_EQ(homes.size(), 3u) << "each at a spawn point of its own";
        // Assistants are listed in record order: two pump records first, then the oil one at index
        // 2.
        EXPECT_NE(dynamic_cast<PumpAssistant*>(gm->assistants[0].get()), nullptr);
        EXPECT_NE(dynamic_cast<OilAssistant*>(gm->assistants[2].get()), nullptr);

        world.RunSeconds(150.0f);
        EXPECT_GT(StaffWork::fillUps, 0);
        EXPECT_GT(StaffWork::barrels, 5);
        EXPECT_LT(StaffWork::longestIdleWhileCarWaits, 3.0f);
    }
    // The flush comes while the memory backend is still installed; the backend is cleared only
    // afterwards.
    Profile::Flush();
    engine::PlayerPrefs::SetBackend(nullptr);
    engine::Debug::SetEcho(true);
}

}  // namespace
