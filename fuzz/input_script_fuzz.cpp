// Input scripts (JSON Lines): any text parses or gives one line naming the line at fault.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto script = engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.jsonl", error);
    if (!script && (error.empty() || error.find('\n') != std::string::npos)) std::abort();
    return 0;
}
