#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

// Compact JSON text in the profile's exact layout: members in the order they are written,
// floats as the shortest text that reads back to the same single-precision value with ".0"
// on whole values, non-ASCII characters as they are (ill-formed UTF-8 as U+FFFD).
class JsonText {
public:
    JsonText& BeginObject();
    JsonText& EndObject();
    JsonText& BeginArray();
    JsonText& EndArray();
    JsonText& Key(std::string_view name);
    JsonText& Int(int64_t v);
    JsonText& Float(float v);
    JsonText& Bool(bool v);
    JsonText& String(std::string_view v);
    // Inserts already formatted JSON (a nested document written by another JsonText).
    JsonText& Raw(const std::string& json);

    const std::string& str() const { return out_; }
    // Empties the text for a new document, keeping its memory.
    void Clear() {
        out_.clear();
        needComma_ = false;
    }

    static std::string FormatFloat(float v);

private:
    void Separate();
    std::string out_;
    bool needComma_ = false;
};

}  // namespace game
