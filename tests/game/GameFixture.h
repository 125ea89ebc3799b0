/*
 * Gives game tests a small world to build on, without loading a scene. SetUp puts the memory store
 * in place before it creates the manager and the level, and TearDown flushes the profile while
 * that store is still set. Tests add a player through MakePlayer when they need one, and the
 * objects belong to the world, not to the fixture's pointers.
 */
#pragma once
// A level in miniature: game manager, level, player, pool and a memory store, on a fresh World.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/Level.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "player/Player.h"

namespace game::fixtures {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_FIXTURES_DIR "/three-levels", error)) << error;
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
        gm = engine::GameObject::Create("Game")->AddComponent<GameManager>();
        level = engine::GameObject::Create("Level")->AddComponent<Level>();
    }
    void TearDown() override {
        Profile::Flush();
        engine::PlayerPrefs::SetBackend(nullptr);
        engine::Debug::SetEcho(true);
    }

    // A player with a kinematic body and a money point one unit up.
    Player* MakePlayer(const engine::Vector3& at) {
        engine::GameObject* go = engine::GameObject::Create("Player");
        go->tag = engine::ETag::Player;
        // The object stays inactive while it is put together and is switched on only after
        // collider and moneySpawnLocation are set, so it never runs half wired.
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<engine::BoxCollider>();
        go->AddComponent<engine::Rigidbody>()->isKinematic = true;
        engine::GameObject* point = engine::GameObject::Create("MoneyPoint");
        point->transform().SetParent(&go->transform(), false);
        // The offset is local, so the point stays one unit above the player wherever it moves.
        point->transform().SetLocalPosition({0, 1, 0});
        auto* p = go->AddComponent<Player>();
        p->collider = box;
        p->moneySpawnLocation = &point->transform();
        go->SetActive(true);
        return p;
    }

    // Being a member, the world exists before SetUp creates objects and outlives TearDown.
    engine::World world;
    GameManager* gm = nullptr;
    Level* level = nullptr;
};

}  // namespace game::fixtures
