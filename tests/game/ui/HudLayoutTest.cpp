// The shipped HUD as laid out in the first level, at a wide and at a narrow, tall window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ShippedGameFixture.h"
#include "core/GameManager.h"
#include "monetization/VexorManager.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/Player.h"
#include "ui/UIArrow.h"
#include "ui/UIVictoryWindow.h"

using namespace game;

namespace {

class HudLayoutTest : public fixtures::ShippedGameFixture, public ::testing::WithParamInterface<engine::Vector2> {
protected:
    HudLayoutTest() : ShippedGameFixture(5) {}
    void SetUp() override {
        // Screen is static, so the size is set before the base SetUp builds the game: whatever
        // that lays out already sees the window under test.
        engine::Screen::SetResolution(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
        ShippedGameFixture::SetUp();
        world.RunFrames(5);
        ASSERT_EQ(engine::SceneManager::GetActiveScene()->name, "Level 1");
    }
    void TearDown() override {
        ShippedGameFixture::TearDown();
        // The resolution is global, so it is put back once the game is torn down; otherwise a 540
        // by 960 window would carry over into the next test.
        engine::Screen::Reset();
    }

    // Every HUD button that shows.
    static std::vector<engine::Button*> HudButtons() {
        std::vector<engine::Button*> out;
        engine::GameObject* hud = engine::GameObject::Find("UI/HUD");
        // Keeps the buttons that are active in the hierarchy, less those under Settings. The list
        // is a snapshot, so callers ask for it again after a change of state. Both HUD paths must
        // exist in the scene.
        for (engine::Button* b : hud->GetComponentsInChildren<engine::Button>())
            if (b->gameObject().activeInHierarchy() && !b->gameObject().transform().IsChildOf(engine::GameObject::Find("UI/HUD/Settings")->transform()))
                out.push_back(b);
        return out;
    }
    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        // Strict comparison on all four sides: rectangles that merely share an edge don't overlap.
        // One ending at x = 100 and one starting at x = 100 give 100 < 100, which is false.
        return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
    }
};

TEST_P(HudLayoutTest, TheVictoryWindowIsOnTopOfEveryHudButton) {
    GameManager::singleton->Play();
    world.RunFrames(2);
    const std::vector<engine::Button*> buttons = HudButtons();
    ASSERT_GE(buttons.size(), 6u);
    // The control for the check below: with no window open, a ray through the button's centre
    // lands on the button itself.
    EXPECT_EQ(engine::EventSystem::RaycastUI(buttons[0]->GetComponent<engine::RectTransform>()->GetScreenRect().center()),
              &buttons[0]->gameObject());

    GameManager::singleton->SetState(EGameState::Victory);
    UIVictoryWindow::Open();
    world.RunFrames(2);
    const engine::Transform& victory = engine::GameObject::Find("UI/Victory")->transform();
    for (engine::Button* b : HudButtons()) {
        engine::GameObject* hit = engine::EventSystem::RaycastUI(b->GetComponent<engine::RectTransform>()->GetScreenRect().center());
        ASSERT_NE(hit, nullptr);
        // A hit anywhere in the Victory tree will do, as the ray may land on a child graphic
        // rather than on its root.
        EXPECT_TRUE(hit->transform().IsChildOf(victory)) << b->gameObject().name() << " is hit above the window";
    }
    engine::GameObject* go = engine::GameObject::Find("UI/Victory/Panel/Window/Continue");
    ASSERT_NE(go, nullptr);
    const engine::Rect r = go->GetComponent<engine::RectTransform>()->GetScreenRect();
    // Continue has to be the topmost target at its own centre, and with both corners inside the
    // window the whole rectangle fits.
    EXPECT_EQ(engine::EventSystem::RaycastUI(r.center()), go);
    EXPECT_TRUE(engine::Rect(0, 0, GetParam().x, GetParam().y).Contains(r.min()));
    EXPECT_TRUE(engine::Rect(0, 0, GetParam().x, GetParam().y).Contains(r.max()));
}

TEST_P(HudLayoutTest, TheEdgeArrowRunsAlongTheScreenClearOfTheHud) {
    auto* arrow = engine::GameObject::Find("UI/HUD/EdgeArrow")->GetComponent<UIArrow>();
    ASSERT_NE(arrow, nullptr);
    const engine::Rect screen(0, 0, GetParam().x, GetParam().y);
    // Before the run the start hint shows along the bottom too.
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "in the run" : "before the run");
        if (started) GameManager::singleton->Play();
        world.RunSeconds(4.0f);  // any camera tour is over
        const engine::Vector3 player = Player::singleton->transform().position();
        for (int i = 0; i < 16; ++i) {
            // Sixteen even steps of 22.5 degrees around the player: i = 4 gives a quarter turn, so
            // the target lies 300 units along +z.
            const float a = static_cast<float>(i) * 6.2831853f / 16.0f;
            UIArrow::SetTarget(player + engine::Vector3(std::cos(a), 0.0f, std::sin(a)) * 300.0f);
            // One frame lets the arrow move to the new target before its rectangle is read.
            world.RunFrames(1);
            SCOPED_TRACE("direction " + std::to_string(i));
            ASSERT_TRUE(arrow->IsShown());
            const engine::Rect at = arrow->GetComponent<engine::RectTransform>()->GetScreenRect();
            EXPECT_TRUE(screen.Contains(at.min()) && screen.Contains(at.max()));
            for (engine::Button* b : HudButtons())
                EXPECT_FALSE(Overlap(at, b->GetComponent<engine::RectTransform>()->GetScreenRect())) << b->gameObject().name();
        }
    }
}

TEST_P(HudLayoutTest, TheGiftButtonAnswersATap) {
    ASSERT_TRUE(VexorManager::instance);
    engine::Text* tip = VexorManager::instance->m_tip.get();
    ASSERT_NE(tip, nullptr);
    engine::GameObject::Find("UI/HUD/Boosts/Gift")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(tip->text, "开始经营后开始倒计时");
    GameManager::singleton->Play();
    world.RunFrames(2);
    // The countdown starts with Play, and two frames on it still shows its full three minutes.
    engine::GameObject::Find("UI/HUD/Boosts/Gift")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(tip->text, "00:03:00后领取礼包");
}

TEST_P(HudLayoutTest, ATipStaysOnScreenAllTheWayUp) {
    ASSERT_TRUE(VexorManager::instance);
    engine::Text* tip = VexorManager::instance->m_tip.get();
    ASSERT_NE(tip, nullptr);
    VexorManager::instance->ShowTip("金币不足");
    const engine::Rect screen(0, 0, GetParam().x, GetParam().y);
    // Samples up to ten moments 0.1 s apart and stops early once the tip has hidden itself.
    for (int i = 0; i < 10 && tip->gameObject().activeInHierarchy(); ++i) {
        const engine::Rect r = tip->GetComponent<engine::RectTransform>()->GetScreenRect();
        EXPECT_TRUE(screen.Contains(r.center()) && r.max().y <= screen.max().y) << "at " << i / 10.0f << " s";
        world.RunSeconds(0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, HudLayoutTest, ::testing::Values(engine::Vector2(1280, 720), engine::Vector2(540, 960)),
                         [](const auto& info) {
                             // The casts matter: gtest takes letters, digits and underscores in a
                             // case name, while to_string of the float 1280 would give
                             // 1280.000000. This yields 1280x720 and 540x960.
                             return std::to_string(static_cast<int>(info.param.x)) + "x" + std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
