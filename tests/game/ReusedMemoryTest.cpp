// Barrels, vehicles and UI slots made all through play take the memory of destroyed ones. A
// level played on reused memory must end exactly as the same level played on fresh memory.
#include <gtest/gtest.h>

#include <string>

#include "bot/Autoplay.h"
#include "core/Utils.h"
#include "persistence/Profile.h"
#include "platform/content/SceneDump.h"
#include "platform/core/BlockLists.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/Sdk.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "ui/UIGame.h"

using namespace engine;

namespace {

struct Played {
    Json dump;
    uint64_t objectsReused = 0;
    uint64_t partsReused = 0;
};

// Level 1 from "Main" with the bot, as the runner plays it.
Played PlayFirstLevel(bool recycling, float seconds) {
    BlockLists::recycling = recycling;
    Played out;
    const uint64_t objects = memory::objects.reused(), parts = memory::parts.reused();
    Debug::SetEcho(false);
    Random::InitState(3);
    Sdk::Reset();
    game::Profile::earnedThisRun = 0;
    std::string error;
    SdkConfig sdk;
    EXPECT_TRUE(sdk.LoadShippedRemoteConfig(FORECOURT_ASSETS_DIR, error)) << error;
    EXPECT_TRUE(Sdk::Configure(sdk, error)) << error;
    EXPECT_TRUE(SceneManager::SetContentRoot(FORECOURT_ASSETS_DIR, error)) << error;
    PlayerPrefs::SetBackend(std::make_unique<MemoryPrefsBackend>());
    {
        World world;
        InputSystem input;
        EXPECT_TRUE(SceneManager::LoadSceneImmediate("Main"));
        game::Autoplay bot;
        world.RunSeconds(seconds);
        out.dump = SceneDump::Capture();
        out.objectsReused = memory::objects.reused() - objects;
        out.partsReused = memory::parts.reused() - parts;
        game::Profile::Flush();
    }
    PlayerPrefs::SetBackend(nullptr);
    Sdk::Reset();
    Debug::SetEcho(true);
    BlockLists::recycling = true;
    return out;
}

TEST(ReusedMemoryTest, ALevelPlayedOnReusedMemoryEndsAsOnFreshMemory) {
    // Long enough for barrels to be thrown and landed and vehicles to come and go.
    // Countdown texts read the wall clock: both runs see the same second.
    struct StoppedClock {
        StoppedClock() {
            game::Utils::clock = [] { return 1'800'000'000; };
            game::UIGame::clock = [] { return std::time_t{1'800'000'000}; };
        }
        ~StoppedClock() {
            game::Utils::clock = nullptr;
            game::UIGame::clock = nullptr;
        }
    } stopped;
    const Played fresh = PlayFirstLevel(false, 240.0f);
    const Played reused = PlayFirstLevel(true, 240.0f);
    EXPECT_EQ(fresh.objectsReused, 0u);
    EXPECT_GT(reused.objectsReused, 1000u) << "destroyed objects' memory serves new ones";
    EXPECT_GT(reused.partsReused, 1000u) << "and so does the memory of their lists";
    const Json& a = fresh.dump["objects"];
    const Json& b = reused.dump["objects"];
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i].dump(), b[i].dump()) << "object " << i;
    EXPECT_EQ(fresh.dump.dump(), reused.dump.dump());
}

}  // namespace
