#include "persistence/JsonText.h"

#include <charconv>
#include <cmath>

#include "platform/core/JsonString.h"
#include "platform/core/Utf8Check.h"

namespace game {

void JsonText::Separate() {
    if (needComma_) out_ += ',';
    needComma_ = false;
}

JsonText& JsonText::BeginObject() {
    Separate();
    out_ += '{';
    return *this;
}

JsonText& JsonText::EndObject() {
    out_ += '}';
    needComma_ = true;
    return *this;
}

JsonText& JsonText::BeginArray() {
    Separate();
    out_ += '[';
    return *this;
}

JsonText& JsonText::EndArray() {
    out_ += ']';
    needComma_ = true;
    return *this;
}

JsonText& JsonText::Key(std::string_view name) {
    String(name);
    out_ += ':';
    needComma_ = false;
    return *this;
}

JsonText& JsonText::Int(int64_t v) {
    Separate();
    char buf[24];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
    needComma_ = true;
    return *this;
}

std::string JsonText::FormatFloat(float v) {
    // JSON has no NaN or infinity; a value like that is a bug upstream and must not make the
    // whole profile unreadable.
    if (!std::isfinite(v)) return "0.0";
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string s(buf, res.ptr);
    if (s.find('.') == std::string::npos) s += ".0";
    return s;
}

JsonText& JsonText::Float(float v) {
    Separate();
    out_ += FormatFloat(v);
    needComma_ = true;
    return *this;
}

JsonText& JsonText::Bool(bool v) {
    Separate();
    out_ += v ? "true" : "false";
    needComma_ = true;
    return *this;
}

JsonText& JsonText::String(std::string_view raw) {
    // The reader refuses ill-formed UTF-8, so one stray byte in a name would cost the whole
    // profile; such bytes are written as U+FFFD instead.
    const bool clean = engine::IsValidUtf8(raw);
    const std::string repaired = clean ? std::string() : engine::RepairUtf8(raw);
    const std::string_view v = clean ? raw : std::string_view(repaired);
    Separate();
    engine::AppendJsonString(out_, v);
    needComma_ = true;
    return *this;
}

JsonText& JsonText::Raw(const std::string& json) {
    Separate();
    out_ += json;
    needComma_ = true;
    return *this;
}

}  // namespace game
