#pragma once
// The channel facade plus a level's game manager and HUD, on a clock the test moves.
#include <ctime>

#include "core/GameManager.h"
#include "game/monetization/ChannelFixture.h"
#include "platform/scene/SceneManager.h"
#include "ui/UIGame.h"

namespace game::fixtures {

class HudFixture : public ChannelFixture {
protected:
    void SetUp() override {
        ChannelFixture::SetUp();
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_FIXTURES_DIR "/three-levels", error)) << error;
        // Midday, so no test runs over midnight.
        std::tm tm{};
        tm.tm_year = 2026 - 1900;
        tm.tm_mon = 5;
        tm.tm_mday = 1;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        now = std::mktime(&tm);
        UIGame::clock = [this] { return now; };
    }
    void TearDown() override {
        UIGame::clock = nullptr;
        UIGame::assistantsCount = nullptr;
        ChannelFixture::TearDown();
    }

    // A HUD with its three countdown labels and buttons; the facade and game manager first.
    UIGame* MakeHud() {
        if (!VexorManager::instance) {
            Configure("desktop");
            MakeFacade();
        }
        if (!gm) gm = engine::GameObject::Create("Game")->AddComponent<GameManager>();
        engine::GameObject* go = engine::GameObject::Create("HUD");
        go->SetActive(false);
        hud = go->AddComponent<UIGame>();
        auto label = [&](const char* name) {
            engine::GameObject* l = engine::GameObject::Create(name);
            l->transform().SetParent(&go->transform(), false);
            l->SetActive(false);
            return l->AddComponent<engine::Text>();
        };
        auto button = [&](const char* name) {
            engine::GameObject* b = engine::GameObject::Create(name);
            b->transform().SetParent(&go->transform(), false);
            return b->AddComponent<engine::Button>();
        };
        hud->doubleTime = label("DoubleTime");
        hud->addSpeedTime = label("SpeedTime");
        hud->tuhaoTime = label("TuhaoTime");
        hud->marketBtn = button("Market");
        hud->tuhaoBtn = button("Gift");
        hud->marketFull = engine::GameObject::Create("MarketFull");
        go->SetActive(true);
        Frames();
        return hud;
    }

    // Game time and the wall clock together.
    void Pass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            now += 1;
            Seconds(1.0f);
        }
    }

    std::time_t now = 0;
    GameManager* gm = nullptr;
    UIGame* hud = nullptr;
};

}  // namespace game::fixtures
