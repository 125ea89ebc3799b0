#pragma once
#include <string>
#include <string_view>

namespace engine {

// Well-formed UTF-8 as JSON readers demand it: no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool IsValidUtf8(std::string_view text);
// The text with every ill-formed sequence replaced by U+FFFD, so whatever bytes a name
// picked up on the way can still be written and read back.
std::string RepairUtf8(std::string_view text);

}  // namespace engine
