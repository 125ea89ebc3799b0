#pragma once
#include <string>
#include <string_view>

namespace app {

// Code points of UTF-8 text; a malformed byte reads as U+FFFD and decoding carries on.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace app
