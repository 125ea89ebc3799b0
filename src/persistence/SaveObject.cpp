#include "persistence/SaveObject.h"

#include <algorithm>

namespace game {

void SaveObject::Add(const std::string& name, const std::string& value) {
    if (SaveEntity* e = Get(name)) {
        e->key = name;
        e->value = value;
        return;
    }
    values.push_back({name, value});
}

void SaveObject::Remove(const std::string& name) {
    auto it = std::find_if(values.begin(), values.end(), [&](const SaveEntity& e) { return e.key == name; });
    if (it != values.end()) values.erase(it);
}

SaveEntity* SaveObject::Get(const std::string& name) {
    for (SaveEntity& e : values)
        if (e.key == name) return &e;
    return nullptr;
}

}  // namespace game
