#pragma once
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

// A UI label. With richText the string may carry markup tags (see RichText), which are
// kept in `text` and interpreted when drawn.
class Text : public Graphic {
public:
    std::string text;
    std::string font;  // font asset name; empty uses the default font
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;

    Text() { color = Color(0.196f, 0.196f, 0.196f); }

    // The text as the player reads it, tags removed when richText is on.
    std::string displayedText() const;
};

}  // namespace engine
