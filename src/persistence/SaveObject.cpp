/*
 * Keeps one object's saved values as a short list of name and text pairs, searched front to back,
 * and turns floats into texts that lose nothing.
 */
#include "persistence/SaveObject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/core/FloatText.h"

namespace game {

void SaveObject::Add(std::string_view name, std::string_view value) {
    if (SaveEntity* e = Get(name)) {
        e->value = value;
        return;
    }
    values.push_back({std::string(name), std::string(value)});
}

void SaveObject::Remove(std::string_view name) {
    auto it = std::find_if(values.begin(), values.end(), [&](const SaveEntity& e) { return e.key == name; });
    if (it != values.end()) values.erase(it);
}

// The pointer is into values, so a later Add or Remove can leave it dangling.
SaveEntity* SaveObject::Get(std::string_view name) {
    for (SaveEntity& e : values)
        if (e.key == name) return &e;
    return nullptr;
}

std::string SaveObject::FloatText(float v) {
    static const char kind = 0;
    bool fresh = false;
    engine::FloatTextSlot& slot = engine::FloatTextSlotFor(&kind, v, fresh);
    if (!fresh) return slot.text;
    char buf[32];
    // Nine significant digits are enough for any finite float, so the loop ends on an exact text;
    // 0.1f already stops at one digit.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    slot.text = buf;
    return slot.text;
}

}  // namespace game
