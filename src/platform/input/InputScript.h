#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"

namespace engine {

// One line of an input script.
struct InputEvent {
    enum class Kind { Touch, Mouse, Key, Joystick, Click };
    double time = 0.0;  // seconds since the script started
    int line = 0;
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;  // touch
    int id = 0;                            // finger id, or mouse button
    Vector2 position;                      // touch and mouse, screen pixels, origin bottom-left
    bool down = false;                     // key and mouse press or release
    bool move = false;                     // mouse move without a button change
    KeyCode key = KeyCode::None;
    Vector2 deflection;                    // joystick
    std::string path;                      // click: object path of a Button
};

// Recorded or hand-written input, one JSON object per line, times in seconds, in order:
//   {"t":1.0,"touch":"begin","id":0,"x":100,"y":200}     touch: begin|move|end|cancel
//   {"t":2,"joystick":[0.5,-1]}                          held until the next joystick line
//   {"t":3,"key":"down","code":"Space"}                  key: down|up, code: a KeyCode name
//   {"t":3.5,"mouse":"down","button":0,"x":10,"y":20}    mouse: down|up|move, fed as the
//                                                        window's pointer (button 0 is finger 0)
//   {"t":4,"click":"Canvas/Shop/BuyButton"}              clicks the Button at that path
// Blank lines and lines starting with # are skipped.
class InputScript {
public:
    std::string source;
    std::vector<InputEvent> events;

    // On failure `error` holds one line: "file:line: problem".
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    static std::optional<InputScript> Parse(std::string_view text, const std::string& source, std::string& error);
};

}  // namespace engine
