/*
 * Caches float texts in 64 slots, where a new pair of kind and bits overwrites whatever its slot
 * held.
 */
#include "platform/core/FloatText.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace engine {

FloatTextSlot& FloatTextSlotFor(const void* kind, float value, bool& fresh) {
    static std::array<FloatTextSlot, 64> slots;
    uint32_t bits = 0;
    // Comparing bits keeps 0.0 and -0.0 apart, and lets a NaN match itself.
    std::memcpy(&bits, &value, sizeof bits);
    const uint64_t key = (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(kind)) ^ bits) * 0x9E3779B97F4A7C15ull;
    // The product's top six bits give an index from 0 to 63.
    FloatTextSlot& slot = slots[static_cast<size_t>(key >> 58)];
    fresh = slot.kind != kind || slot.bits != bits;
    if (fresh) {
        slot.kind = kind;
        slot.bits = bits;
    }
    return slot;
}

const std::string& FormatFloat(const char* format, float value) {
    bool fresh = false;
    FloatTextSlot& slot = FloatTextSlotFor(format, value, fresh);
    if (fresh) {
        char buf[64];
        std::snprintf(buf, sizeof buf, format, static_cast<double>(value));
        slot.text = buf;
    }
    return slot.text;
}

}  // namespace engine
