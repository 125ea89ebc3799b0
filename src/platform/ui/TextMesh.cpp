/*
 * Gives the readable text of a world label, with markup stripped only when richText is on, and
 * lists its fields and their units for the type registry.
 */
#include "platform/ui/TextMesh.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/ui/RichText.h"

namespace engine {

std::string TextMesh::displayedText() const { return richText ? RichText::Strip(text) : text; }

FORECOURT_TYPE(TextMesh, Behaviour) {
    t.Field("text", &TextMesh::text);
    t.Field("color", &TextMesh::color);
    t.Field("characterSize", &TextMesh::characterSize).Unit("units");
    t.Field("fontSize", &TextMesh::fontSize);
    t.Field("anchor", &TextMesh::anchor);
    t.Field("richText", &TextMesh::richText);
}

}  // namespace engine
