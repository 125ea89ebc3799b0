#pragma once
#include <string>
#include <string_view>

namespace engine {

// Appends `text`, which must be well-formed UTF-8, as a JSON string the way the JSON
// library writes it without ASCII escaping: quotes, backslashes and control bytes escaped,
// everything else as it is.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace engine
