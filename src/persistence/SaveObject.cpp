#include "persistence/SaveObject.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

SaveEntity* SaveObject::Get(std::string_view name) {
    for (SaveEntity& e : values)
        if (e.key == name) return &e;
    return nullptr;
}

std::string SaveObject::FloatText(float v) {
    char buf[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

}  // namespace game
