#pragma once
#include <string>
#include <string_view>

namespace engine {

// `text` made safe for a one-line message: line breaks, tabs and other control bytes become
// escapes, so a name or path from a file or the command line cannot split an error over lines.
// Quoting quoted text changes nothing.
std::string Quoted(std::string_view text);

}  // namespace engine
