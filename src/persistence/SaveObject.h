#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct SaveEntity {
    std::string key;
    std::string value;
};

// The saved values of one scene object, as named texts.
struct SaveObject {
    std::string key;
    std::vector<SaveEntity> values;

    // Views, so that objects saving every frame build no temporary texts.
    void Add(std::string_view name, std::string_view value);
    void Remove(std::string_view name);
    SaveEntity* Get(std::string_view name);
    void Flush() { values.clear(); }

    // The shortest text that reads back as the same float.
    static std::string FloatText(float v);
};

}  // namespace game
