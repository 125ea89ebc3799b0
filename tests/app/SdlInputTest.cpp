/*
 * Sends hand-made SDL mouse events through SdlInput and checks what the engine's input and a UI
 * button make of them. The fixture lays a button over the left half of a 200 by 100 window. Events
 * handed to Handle take effect when the world is next stepped, so each test sends events, runs
 * frames and then looks at the touches, the pointer position and the click count.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/input/SdlInput.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace app {
namespace {

// A real (offscreen) SDL window, so pointer coordinates convert as they do in play.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The final 0 keeps a driver already set in the environment. The variable must be set
        // before SDL_Init, which picks the driver.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        // The same size as the window, so pointer coordinates need no scaling, only y turned over.
        engine::Screen::SetResolution(200, 100);
        input.emplace(window);

        engine::GameObject* es = engine::GameObject::Create("EventSystem");
        es->AddComponent<engine::EventSystem>();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* go = engine::GameObject::Create("Button");
        go->transform().SetParent(&canvas->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->anchorMin = {0, 0};
        rect->anchorMax = {0.5f, 1};  // the left half of the window
        // With a zero sizeDelta the button is exactly its anchor box: x from 0 to 100 and the full
        // height.
        rect->sizeDelta = {0, 0};
        go->AddComponent<engine::Image>();
        button = go->AddComponent<engine::Button>();
        button->onClick.AddListener([this] { ++clicks; });
        // One frame with the finished UI before a test sends its first event.
        world.Step(1.0f / 60.0f);
    }
    void TearDown() override {
        // input was built on the window, so it goes before the window is destroyed, and SDL itself
        // shuts down after both.
        input.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        engine::Screen::Reset();
    }
    // SDL_Event is a union: motion and button events keep x and y in different members, so the
    // type decides which to fill. Coordinates are SDL's, with y down.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x, e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x, e.button.y = y;
        }
        input->Handle(e);
    }

    engine::World world;
    engine::InputSystem inputSystem;
    SDL_Window* window = nullptr;
    std::optional<SdlInput> input;
    engine::Button* button = nullptr;
    int clicks = 0;
};

TEST_F(SdlInputTest, LeftClickIsOneTouchAndPressesAButtonOnce) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 20);  // SDL counts y down from the top
    world.Step(1.0f / 60.0f);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::GetTouch(0).fingerId, SdlInput::kMouseFinger);
    // 20 down from the top of a 100-high window is 80 up from the bottom.
    EXPECT_EQ(engine::Input::GetTouch(0).position, (engine::Vector2{50, 80}));
    // The click is delivered as a touch alone; if it also showed as a mouse button, game code that
    // reads both would handle it twice.
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_TRUE(button->pressed());

    // The move and the release both arrive before the next frame, and the release must still count
    // as a click. Running 3 frames would also bring out a second one.
    Mouse(SDL_MOUSEMOTION, 60, 30);
    Mouse(SDL_MOUSEBUTTONUP, 60, 30);
    world.RunFrames(3);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine::Input::mousePosition(), (engine::Vector3{60, 70, 0}));
}

TEST_F(SdlInputTest, ReleasingOffTheButtonDoesNotClick) {
    Mouse(SDL_MOUSEBUTTONDOWN, 50, 20);
    world.Step(1.0f / 60.0f);
    // x = 180 is past the button's right edge at 100, so the press began on the button but ends
    // off it.
    Mouse(SDL_MOUSEMOTION, 180, 20);
    Mouse(SDL_MOUSEBUTTONUP, 180, 20);
    world.RunFrames(3);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace app
