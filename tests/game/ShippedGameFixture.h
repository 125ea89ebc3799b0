#pragma once
// The shipped game started from "Main" on a memory store, the way the runner starts it.
#include <gtest/gtest.h>

#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"

namespace game::fixtures {

class ShippedGameFixture : public ::testing::Test {
protected:
    explicit ShippedGameFixture(int seed) : seed_(seed) {}

    void SetUp() override {
        engine::Debug::SetEcho(false);
        engine::Random::InitState(seed_);
        engine::Sdk::Reset();
        Profile::earnedThisRun = 0;
        std::string error;
        // The remote values the game ships, as the runner serves them.
        engine::SdkConfig sdk;
        ASSERT_TRUE(sdk.LoadShippedRemoteConfig(FORECOURT_ASSETS_DIR, error)) << error;
        ASSERT_TRUE(engine::Sdk::Configure(sdk, error)) << error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_ASSETS_DIR, error)) << error;
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Main"));
    }
    void TearDown() override {
        Profile::Flush();
        engine::PlayerPrefs::SetBackend(nullptr);
        engine::Sdk::Reset();
        engine::Debug::SetEcho(true);
    }

    engine::World world;
    engine::InputSystem input;

private:
    int seed_;
};

}  // namespace game::fixtures
