/*
 * Gives a label's readable text, passing it through RichText::Strip only when richText is on, and
 * lists its fields for the type registry.
 */
#include "platform/ui/Text.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/RichText.h"

namespace engine {

std::string Text::displayedText() const { return richText ? RichText::Strip(text) : text; }

FORECOURT_TYPE(Text, Graphic) {
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize).Unit("px");
    t.Field("alignment", &Text::alignment);
    t.Field("richText", &Text::richText);
}

}  // namespace engine
