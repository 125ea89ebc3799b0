#pragma once
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

// Text placed in the world (signs and labels over objects), drawn at the transform and
// facing along its forward axis. characterSize scales fontSize into world units.
class TextMesh : public Behaviour {
public:
    std::string text;
    Color color = Color::white;
    float characterSize = 1.0f;
    int fontSize = 0;  // 0: the font's own size
    TextAnchor anchor = TextAnchor::UpperLeft;
    bool richText = true;

    std::string displayedText() const;
};

}  // namespace engine
