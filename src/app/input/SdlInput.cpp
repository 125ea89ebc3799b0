/*
 * Translates SDL events into calls on the engine's Input, and the pad's stick into scripted input
 * for the Joystick. Handle takes events one at a time while Update polls the stick, and both work
 * on the one open pad. Pointer positions become drawable pixels with y up before they are fed, and
 * the last mouse position is kept because pad button A taps there. Opening a pad also registers
 * its rumble as the haptics sink; closing it withdraws that and any hold on the joystick.
 */
#include "app/input/SdlInput.h"

#include <cmath>

#include "platform/fx/Haptics.h"
#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"

namespace app {

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {
constexpr float kStickDeadZone = 0.18f;
}

void SdlRumble::Play(engine::HapticType type) {
    const engine::RumblePattern p = engine::Haptics::RumbleFor(type);
    // Clamped before scaling so the result fits a Uint16: 0.5 gives 32768, and 1.7 gives 65535
    // rather than wrapping.
    auto motor = [](float v) { return static_cast<Uint16>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 65535.0f)); };
    SDL_GameControllerRumble(pad_, motor(p.lowFrequency), motor(p.highFrequency), static_cast<Uint32>(p.milliseconds));
}

SdlInput::SdlInput(SDL_Window* window) : window_(window) {
    // A pad that fails to open leaves pad_ null, so the loop goes on to the next one.
    for (int i = 0; i < SDL_NumJoysticks() && !pad_; ++i)
        if (SDL_IsGameController(i)) OpenPad(i);
}

SdlInput::~SdlInput() { ClosePad(); }

void SdlInput::OpenPad(int deviceIndex) {
    if (pad_) return;
    pad_ = SDL_GameControllerOpen(deviceIndex);
    if (!pad_) return;
    // The sink is a raw pointer into this member, so it has to be withdrawn before rumble_ is
    // reset.
    rumble_.emplace(pad_);
    engine::Haptics::SetSink(&*rumble_);
}

void SdlInput::ClosePad() {
    if (!pad_) return;
    // Another sink may have been set since, and that one is left alone. The order matters: sink,
    // then rumble, then pad, as each holds a pointer to the next.
    if (engine::Haptics::sink() == &*rumble_) engine::Haptics::SetSink(nullptr);
    rumble_.reset();
    SDL_GameControllerClose(pad_);
    pad_ = nullptr;
    // Update returns early without a pad, so the joystick has to be handed back here.
    if (stickDriving_) engine::Joystick::SetScriptedInput(std::nullopt);
    stickDriving_ = false;
}

Vector2 SdlInput::ToScreen(float x, float y) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // On high-density displays the drawable is larger than the window: with an 800x600 window and
    // a 1600x1200 drawable, (100, 50) becomes (200, 1100). The size checks avoid dividing by zero.
    const float sx = static_cast<float>(dw) / static_cast<float>(ww > 0 ? ww : 1);
    const float sy = static_cast<float>(dh) / static_cast<float>(wh > 0 ? wh : 1);
    return {x * sx, static_cast<float>(dh) - y * sy};
}

void SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat of a held key is dropped, so holding it feeds a single press.
            if (e.key.repeat) break;
            if (KeyCode k = KeyFor(e.key.keysym.scancode); k != KeyCode::None) Input::FeedKey(k, e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // already a touch
            mouse_ = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            Input::FeedPointerMove(mouse_);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            mouse_ = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            if (e.button.button == SDL_BUTTON_LEFT) Input::FeedPointerButton(0, down, mouse_);
            else if (e.button.button == SDL_BUTTON_RIGHT) Input::FeedPointerButton(1, down, mouse_);
            else if (e.button.button == SDL_BUTTON_MIDDLE) Input::FeedPointerButton(2, down, mouse_);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, already fed
            int w = 1, h = 1;
            SDL_GL_GetDrawableSize(window_, &w, &h);
            // SDL gives finger positions as 0..1 of the window with y down, so only the drawable
            // size is needed: y 0.25 at 1200 pixels high becomes 900.
            const Vector2 p{e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h)};
            auto it = fingers_.find(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                // Ids count up while any finger is down: with 1 and 2 touching, lifting 1 and
                // landing another gives 3, never the 2 still in use. Once all have lifted,
                // counting restarts at 1. Moves and lifts of a finger with no recorded start are
                // ignored.
                if (it == fingers_.end()) it = fingers_.emplace(e.tfinger.fingerId, nextFinger_++).first;
                Input::FeedTouch(it->second, TouchPhase::Began, p);
            } else if (it != fingers_.end()) {
                Input::FeedTouch(it->second, e.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved, p);
                if (e.type == SDL_FINGERUP) fingers_.erase(it);
                if (fingers_.empty()) nextFinger_ = 1;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: OpenPad(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here "which" is a joystick instance id, whereas the added event carries a device
            // index, so it is compared with the open pad's own instance.
            if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == e.cdevice.which) ClosePad();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
                Input::FeedTouch(kPadFinger, e.type == SDL_CONTROLLERBUTTONDOWN ? TouchPhase::Began : TouchPhase::Ended, mouse_);
            else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
                Input::FeedKey(KeyCode::Escape, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default: break;
    }
}

void SdlInput::Update() {
    if (!pad_) return;
    auto axis = [&](SDL_GameControllerAxis a) { return static_cast<float>(SDL_GameControllerGetAxis(pad_, a)) / 32767.0f; };
    // Stick down is positive in SDL; the joystick's up is positive.
    Vector2 v{axis(SDL_CONTROLLER_AXIS_LEFTX), -axis(SDL_CONTROLLER_AXIS_LEFTY)};
    // The dead zone applies to the length, not to each axis: (0.15, 0.15) is about 0.21 long and
    // counts, (0.15, 0) does not.
    if (v.magnitude() < kStickDeadZone) {
        // Centred: the touches own the joystick again (touched only when we had taken it).
        if (stickDriving_) engine::Joystick::SetScriptedInput(std::nullopt);
        stickDriving_ = false;
        return;
    }
    // Diagonals can exceed full deflection: (0.9, 0.9) is cut to about (0.71, 0.71), while shorter
    // deflections keep their strength.
    if (v.magnitude() > 1.0f) v = v.normalized();
    engine::Joystick::SetScriptedInput(v);
    stickDriving_ = true;
}

KeyCode SdlInput::KeyFor(SDL_Scancode c) {
    // The range mappings need KeyCode's letters, digits and function keys to be consecutive, in
    // SDL's order; C, for example, is KeyCode::A + 2.
    if (c >= SDL_SCANCODE_A && c <= SDL_SCANCODE_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (c - SDL_SCANCODE_A));
    if (c >= SDL_SCANCODE_1 && c <= SDL_SCANCODE_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (c - SDL_SCANCODE_1));
    if (c >= SDL_SCANCODE_F1 && c <= SDL_SCANCODE_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (c - SDL_SCANCODE_F1));
    switch (c) {
        // SDL numbers 0 after 9, so it falls outside the 1 to 9 range above.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;  // the back key
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return KeyCode::Return;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        default: return KeyCode::None;
    }
}

}  // namespace app
