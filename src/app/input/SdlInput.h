#pragma once
#include <map>
#include <optional>

#include <SDL.h>

#include "platform/fx/IHapticsSink.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace app {

// Gamepad rumble for haptic requests, in the pattern Haptics suggests for each kind.
class SdlRumble final : public engine::IHapticsSink {
public:
    explicit SdlRumble(SDL_GameController* pad) : pad_(pad) {}
    void Play(engine::HapticType type) override;

private:
    SDL_GameController* pad_;
};

// Turns SDL events into the engine's input feed.
//
// The mouse goes in as the engine's pointer (Input::FeedPointerButton): the left button is
// finger 0, the right and middle buttons are mouse buttons 1 and 2, the same path an input
// script's mouse lines take. Real touches get finger ids from 1 up. A gamepad's left
// stick drives the on-screen joystick (centred hands it back to touch) and its south button
// taps where the mouse pointer is; rumble follows haptic requests while a pad is connected.
class SdlInput {
public:
    static constexpr int kMouseFinger = engine::Input::kMouseFinger;
    static constexpr int kPadFinger = 100;

    explicit SdlInput(SDL_Window* window);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    void Handle(const SDL_Event& e);
    // Once per frame, before the world steps: the stick's deflection.
    void Update();

    static engine::KeyCode KeyFor(SDL_Scancode code);

private:
    // Window coordinates to drawable pixels with y up, as the engine counts them.
    engine::Vector2 ToScreen(float x, float y) const;
    void OpenPad(int deviceIndex);
    void ClosePad();

    SDL_Window* window_;
    SDL_GameController* pad_ = nullptr;
    std::optional<SdlRumble> rumble_;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
    bool stickDriving_ = false;
    engine::Vector2 mouse_;
};

}  // namespace app
