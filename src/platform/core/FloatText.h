#pragma once
#include <cstdint>
#include <string>

namespace engine {

// Texts of floats, remembered for recent values: labels and saves show the same amounts
// frame after frame, and formatting a float costs far more than a lookup.
struct FloatTextSlot {
    const void* kind = nullptr;
    uint32_t bits = 0;
    std::string text;
};
// The slot for this kind of text and this value (bit for bit); `fresh` when it held another
// one and its text must be made now. Good until the next call.
FloatTextSlot& FloatTextSlotFor(const void* kind, float value, bool& fresh);

// printf-style text of one float; `format` takes one double and must be a string literal
// (its address is the kind). Good until the next call.
const std::string& FormatFloat(const char* format, float value);

}  // namespace engine
