#pragma once
#include <string>
#include <string_view>

#include "platform/reflect/Json.h"

namespace engine {

// Deeper than any real file; stops hostile text before the tree it builds overflows the stack.
inline constexpr int JsonDepthLimit = 512;

// Parses stored or shipped text. Never throws: on failure returns false, leaves `out` null and
// sets `problem` to one line, e.g. "invalid JSON at line 2, column 12".
bool ParseJson(std::string_view text, Json& out, std::string& problem);

// Frees a tree (leaving null) quicker than its destructor, which copies every container's
// members to a list of its own first. Trees deeper than the parse limit are fine too.
void ReleaseJson(Json& tree, int depth = 0);

}  // namespace engine
