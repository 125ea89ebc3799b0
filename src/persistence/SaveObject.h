#pragma once
#include <string>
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

    void Add(const std::string& name, const std::string& value);
    void Remove(const std::string& name);
    SaveEntity* Get(const std::string& name);
    void Flush() { values.clear(); }

    // The shortest text that reads back as the same float.
    static std::string FloatText(float v);
};

}  // namespace game
