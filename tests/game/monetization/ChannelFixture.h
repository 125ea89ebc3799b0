/*
 * Prepares and cleans up the global state that tests of the channel facade rely on: SDK,
 * preferences store, analytics file and profile. A test calls Configure, builds the facade with
 * MakeFacade, lets time pass with Frames or Seconds, and then reads the results back through
 * Events and Played.
 */
#pragma once
// The channel facade on a fresh World with a scripted ad presenter, a memory store and an
// analytics file the test can read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "monetization/VexorManager.h"
#include "persistence/Profile.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/Json.h"
#include "platform/sdk/ScriptedAdPresenter.h"
#include "platform/sdk/Sdk.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"

namespace game::fixtures {

// World, input and presenter are members, so each test gets new ones, while the SDK, the
// preferences and the profile are global and have to be reset by hand.
class ChannelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEcho(false);
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
        // Process id and test name keep parallel runs from writing to the same file. A leftover of
        // the same name is removed, because Events would otherwise count its lines too.
        analyticsPath = (std::filesystem::temp_directory_path() /
                         ("forecourt-channel-" + std::to_string(getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".jsonl"))
                            .string();
        std::filesystem::remove(analyticsPath);
        engine::Sdk::Reset();
    }
    void TearDown() override {
        engine::Sdk::Reset();
        std::filesystem::remove(analyticsPath);
        // This hook is static and would outlive the test that set it.
        Profile::incomeFactor = nullptr;
        // Flushed while the memory store is still installed, so that whatever it writes goes there
        // and not to the backend that follows.
        Profile::Flush();
        engine::PlayerPrefs::SetBackend(nullptr);
        engine::Debug::SetEcho(true);
    }

    // `remote` values make the configuration fetch succeed.
    void Configure(const std::string& channel, std::map<std::string, std::string> remote = {}, bool channelExitDialog = false) {
        engine::SdkConfig config;
        config.channel = channel;
        config.channelHasExitDialog = channelExitDialog;
        config.remoteConfig = std::move(remote);
        config.analyticsPath = analyticsPath;
        std::string error;
        ASSERT_TRUE(engine::Sdk::Configure(config, error)) << error;
        // Comes after Configure so that the scripted presenter is the one left in place. A failed
        // configuration returns before this line.
        engine::Sdk::SetPresenter(&presenter);
    }

    // A facade with its tip label and both native containers, on a canvas.
    VexorManager* MakeFacade() {
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        auto child = [&](const char* name) {
            engine::GameObject* go = engine::GameObject::Create(name);
            go->transform().SetParent(&canvas->transform(), false);
            go->AddComponent<engine::RectTransform>();
            // Tip and containers start hidden, so a test that finds one active knows that the
            // facade showed it.
            go->SetActive(false);
            return go;
        };
        tip = child("Tip")->AddComponent<engine::Text>();
        mainHT = child("Main")->GetComponent<engine::RectTransform>();
        bottomHT = child("Bottom")->GetComponent<engine::RectTransform>();
        engine::GameObject* go = engine::GameObject::Create("Channel");
        // Kept inactive until the three links are set, so the facade does not start up without
        // them.
        go->SetActive(false);
        VexorManager* v = go->AddComponent<VexorManager>();
        v->m_tip = tip;
        v->m_mainHT = mainHT;
        v->m_bottomHT = bottomHT;
        go->SetActive(true);
        return v;
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    // Moves in steps of 0.1 s, much coarser than Frames, so use Frames where the order of single
    // frames matters.
    void Seconds(float s) { world.RunSeconds(s, 0.1f); }

    // Names of the analytics events sent so far, from the file the SDK writes.
    std::vector<engine::Json> Events(const std::string& name = "") const {
        std::vector<engine::Json> out;
        std::ifstream in(analyticsPath);
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions turned off, a broken or half-written line yields a discarded value,
            // which is_object then filters out.
            engine::Json j = engine::Json::parse(line, nullptr, false);
            if (j.is_object() && (name.empty() || j.value("name", "") == name)) out.push_back(j);
        }
        return out;
    }
    // Positions in the order played, repeats included, so a test can compare the whole sequence at
    // once.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const engine::AdRequest& ad : presenter.played) out.push_back(ad.position);
        return out;
    }

    engine::World world;
    engine::InputSystem input;
    engine::ScriptedAdPresenter presenter;
    std::string analyticsPath;
    engine::Text* tip = nullptr;
    engine::RectTransform* mainHT = nullptr;
    engine::RectTransform* bottomHT = nullptr;
};

}  // namespace game::fixtures
