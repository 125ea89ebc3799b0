#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"

namespace engine {

// A stretch of text drawn in one style.
struct RichTextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 0;  // 0: the label's own font size
};

// Markup inside label strings: <color=#RRGGBB>..</color> (also #RRGGBBAA and a few colour
// names), <b>..</b>, <i>..</i>, <size=N>..</size>. Tags nest; a tag that is not understood,
// or a closing tag with nothing open, is ordinary text, as the player would see it.
class RichText {
public:
    static std::string Strip(std::string_view text);
    static std::vector<RichTextRun> Parse(std::string_view text, Color baseColor);
    // "<color=#RRGGBB>text</color>", with alpha digits only when the colour is translucent.
    static std::string Colorize(std::string_view text, Color color);
    static bool ParseColor(std::string_view value, Color& out);
    static std::string ToHex(Color color);
};

}  // namespace engine
