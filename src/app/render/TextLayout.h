#pragma once
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAnchor.h"

namespace app {

class FontAtlas;

// A glyph quad placed in a text box, y up, with its bitmap corners and colour.
struct LaidGlyph {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    engine::Color color;
};

struct TextBox {
    float width = 0;   // 0: no box, the text sits around the origin as the anchor says
    float height = 0;
    bool wrap = false;  // break lines that would run past the width
};

// Lays styled runs out in a box whose bottom-left is (0, 0): lines run down from the top,
// are aligned by the anchor and, with wrap, break at the last space that fits (anywhere for
// CJK text, which has none). Code points the atlas lacks are skipped.
std::vector<LaidGlyph> LayoutText(const FontAtlas& atlas, const std::vector<engine::RichTextRun>& runs,
                                  float fontSize, engine::TextAnchor anchor, TextBox box);

}  // namespace app
