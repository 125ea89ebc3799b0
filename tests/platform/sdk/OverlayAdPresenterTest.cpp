/*
 * Drives the presenter that draws placeholder ads and dialogs with the game's own UI. Requests go
 * through ADManager and PayManager as in the game, then the tests let time pass or press the
 * overlay's buttons and check both the answer and the screen. Full-screen ads stop game time and
 * take input; banners and native blocks do neither. Time::timeScale is global, so the fixture puts
 * it back after each test.
 */
#include <optional>

#include "SdkFixture.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/sdk/OverlayAdPresenter.h"
#include "platform/sdk/kvel/ADManager.h"
#include "platform/sdk/kvel/PayManager.h"
#include "platform/sdk/kvel/ToolManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace engine::Kvel;

namespace {

class OverlayAdPresenterTest : public test::SdkFixture {
protected:
    void SetUp() override {
        SdkFixture::SetUp();
        // The banner test expects a width of 1280, so the resolution is fixed here.
        Screen::SetResolution(1280, 720);
        Sdk::SetPresenter(&overlay);
    }
    void TearDown() override {
        // A test may end with an ad still open, as the countdown test does. Without this the
        // frozen time scale of 0 would carry over into later tests.
        Time::timeScale = 1.0f;
        SdkFixture::TearDown();
    }
    // Presses the button component directly, without a raycast. A failed ASSERT in here leaves
    // only this helper, not the calling test.
    void Click(const char* name) {
        GameObject* root = overlay.overlay();
        ASSERT_NE(root, nullptr);
        Transform* t = root->transform().Find(std::string("Panel/") + name);
        ASSERT_NE(t, nullptr) << name;
        t->gameObject().GetComponent<Button>()->Click();
    }
    void Seconds(float s) { world.RunSeconds(s, 0.1f); }

    // Sdk is given the address of this member, so the base TearDown has to run while it still
    // exists, as it does here.
    OverlayAdPresenter overlay;
};

TEST_F(OverlayAdPresenterTest, AVideoPaysOnlyWhenWatchedToItsEnd) {
    struct Case {
        const char* what;
        const char* position;
        float watchFor;  // then closed, unless it ended first
        ADResult expected;
    };
    // The video must end by itself somewhere after 4 s and within 6 s. The interstitial has no
    // reward to lose, so closing it after 1 s still counts as success.
    const Case cases[] = {
        {"video watched", "double_mfzs", 6.0f, ADResult::Success},
        {"video closed early", "double_mfzs", 4.0f, ADResult::Failed},
        {"interstitial closed early", "pause", 1.0f, ADResult::Success},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<ADResult> answer;
        ADManager::OpenAd(c.position, [&](ADResult r, const ADParam&) { answer = r; });
        GameObject* root = overlay.overlay();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Time::timeScale, 0.0f) << "the game waits behind the ad";
        // The point lies in the corner of the screen, which shows that the overlay covers more
        // than its panel.
        EXPECT_EQ(EventSystem::RaycastUI({5.0f, 5.0f}), root) << "it takes every press";
        // The ad has to keep running although the time scale is 0, so it cannot depend on scaled
        // game time.
        Seconds(c.watchFor);
        // A video watched to its end has already removed its overlay, and Click would fail on the
        // missing root.
        if (overlay.overlay()) Click("Close");
        NextFrame();
        NextFrame();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.expected);
        EXPECT_EQ(overlay.overlay(), nullptr);
        EXPECT_EQ(Time::timeScale, 1.0f);
    }
}

TEST_F(OverlayAdPresenterTest, TheCountdownShowsTheSecondsLeft) {
    ADManager::OpenAd("skin_mfzs", [](ADResult, const ADParam&) {});
    Seconds(1.25f);
    Transform* counter = overlay.overlay()->transform().Find("Panel/Countdown");
    ASSERT_NE(counter, nullptr);
    // Whole seconds only: after 1.25 s the text is exactly "4", with no fraction or unit.
    EXPECT_EQ(counter->gameObject().GetComponent<Text>()->text, "4");
}

TEST_F(OverlayAdPresenterTest, BannerAndNativeBlocksArePlaceholdersWhereAsked) {
    ADManager::OpenAd("banner");
    ADManager::OpenYsAd({100, 0, 1080, 150}, "load_msg");
    ADManager::OpenYsAdWhenReady({}, "mini_video");
    GameObject* banner = overlay.placeholder("banner");
    GameObject* strip = overlay.placeholder("load_msg");
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(overlay.placeholder("mini_video"), nullptr);
    // Measures the child that is drawn, not the root that holds it.
    auto rectOf = [](GameObject* root) { return root->transform().Find("Block")->gameObject().GetComponent<RectTransform>()->GetScreenRect(); };
    const Rect b = rectOf(banner);
    EXPECT_EQ(b.x, 0.0f);
    EXPECT_EQ(b.y, 0.0f);
    EXPECT_EQ(b.width, 1280.0f);
    const Rect s = rectOf(strip);
    // The requested rectangle arrives unchanged in screen coordinates.
    EXPECT_EQ(s.x, 100.0f);
    EXPECT_EQ(s.width, 1080.0f);
    EXPECT_EQ(s.height, 150.0f);
    EXPECT_EQ(EventSystem::RaycastUI(b.center()), nullptr) << "placeholders leave the joystick alone";
    EXPECT_EQ(Time::timeScale, 1.0f);
    ADManager::CloseAd("banner");
    // Removal is checked after a frame, not right after the close call.
    NextFrame();
    EXPECT_EQ(overlay.placeholder("banner"), nullptr);
}

TEST_F(OverlayAdPresenterTest, TheChannelExitDialogEndsTheGameOnlyWhenConfirmed) {
    PayManager::OpenExitGame();
    // Closing the dialog is a refusal. It must also clear the way for the second dialog opened
    // below.
    Click("Close");
    NextFrame();
    EXPECT_FALSE(ToolManager::IsExitRequested());
    PayManager::OpenExitGame();
    Click("Accept");
    NextFrame();
    EXPECT_TRUE(ToolManager::IsExitRequested());
    EXPECT_EQ(Time::timeScale, 1.0f);
}

}  // namespace
