/*
 * Turns label markup into styled runs or plain text, and colours into markup. Walk scans the
 * string once, asks ParseTag about each candidate tag, and hands the visible stretches with their
 * style to a callback. Parse collects these as runs and Strip joins the bare text, so both agree
 * on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <cmath>
#include <cstdio>

namespace engine {

namespace {

struct Style {
    Color color;
    bool bold = false;
    bool italic = false;
    int size = 0;
};

// The values index the stacks in Walk, so a new kind needs a larger array there.
enum class TagKind { Color, Bold, Italic, Size };

struct Tag {
    TagKind kind;
    bool closing = false;
    Color color;
    int size = 0;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes what stands between '<' and '>'. On false the tag may be half filled and must not be used.
// Names match in lower case only.
bool ParseTag(std::string_view body, Tag& tag) {
    if (!body.empty() && body.front() == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    std::string_view name = body.substr(0, body.find('='));
    std::string_view value = name.size() < body.size() ? body.substr(name.size() + 1) : std::string_view{};
    bool hasValue = name.size() < body.size();
    // The length test keeps a lone quote from being taken as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (name == "b" || name == "i") {
        tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
        return !hasValue;
    }
    if (tag.closing) {
        if (hasValue) return false;
        if (name == "color") { tag.kind = TagKind::Color; return true; }
        if (name == "size") { tag.kind = TagKind::Size; return true; }
        return false;
    }
    if (name == "color") {
        tag.kind = TagKind::Color;
        return RichText::ParseColor(value, tag.color);
    }
    if (name == "size") {
        tag.kind = TagKind::Size;
        if (value.empty()) return false;
        int n = 0;
        for (char c : value) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        tag.size = n;
        return true;
    }
    return false;
}

// Walks the markup, calling text(chunk, style) for every stretch of visible characters.
template <class F>
void Walk(std::string_view s, Color base, F&& text) {
    // One stack per kind lets tags of different kinds overlap: in "<b>x<i>y</b>z</i>", z is italic
    // but no longer bold.
    std::vector<Style> stacks[4];
    auto current = [&] {
        Style st;
        st.color = stacks[0].empty() ? base : stacks[0].back().color;
        st.bold = !stacks[1].empty();
        st.italic = !stacks[2].empty();
        st.size = stacks[3].empty() ? 0 : stacks[3].back().size;
        return st;
    };
    // Text from start up to i has been scanned but not yet handed out.
    size_t start = 0, i = 0;
    while (i < s.size()) {
        if (s[i] != '<') { ++i; continue; }
        size_t close = s.find('>', i + 1);
        Tag tag{};
        // Only the '<' is stepped over, so a real tag can still begin before the same '>':
        // "a<<b>c" gives "a<" plain, then "c" bold.
        if (close == std::string_view::npos || !ParseTag(s.substr(i + 1, close - i - 1), tag)) { ++i; continue; }
        auto& stack = stacks[static_cast<int>(tag.kind)];
        if (tag.closing && stack.empty()) { ++i; continue; }  // shown as typed
        // Must come before the stack changes, since this stretch still has the old style.
        if (i > start) text(s.substr(start, i - start), current());
        if (tag.closing) {
            stack.pop_back();
        } else {
            Style st;
            st.color = tag.color;
            st.size = tag.size;
            stack.push_back(st);
        }
        i = start = close + 1;
    }
    if (start < s.size()) text(s.substr(start), current());
}

}  // namespace

// Writes out only on success. Hex digits may be in either case, but names must match exactly.
bool RichText::ParseColor(std::string_view v, Color& out) {
    if (!v.empty() && v.front() == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8) return false;
        // Alpha starts at 1, so six digits give an opaque colour.
        float c[4] = {0, 0, 0, 1};
        for (size_t k = 0; k < v.size() / 2; ++k) {
            int hi = HexDigit(v[2 * k]), lo = HexDigit(v[2 * k + 1]);
            if (hi < 0 || lo < 0) return false;
            c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    static const std::pair<std::string_view, Color> names[] = {
        {"white", Color::white}, {"black", Color::black}, {"red", Color::red},   {"green", Color::green},
        {"blue", Color::blue},   {"yellow", Color::yellow}, {"cyan", Color::cyan}, {"magenta", Color::magenta},
        {"grey", Color::grey},   {"gray", Color::gray}};
    for (auto& [n, c] : names)
        if (v == n) { out = c; return true; }
    return false;
}

std::string RichText::ToHex(Color c) {
    // Clamps to 0..1 before rounding, so each channel fits two hex digits; 0.5 becomes 127.5, then
    // 128, written 80.
    auto byte = [](float f) { return static_cast<int>(std::lround(std::fmin(std::fmax(f, 0.0f), 1.0f) * 255.0f)); };
    char buf[10];
    // Tests the rounded alpha, so 0.999 counts as opaque and gets no alpha digits.
    if (byte(c.a) == 255) std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    else std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

// Tags already inside the text stay live and nest within the colour.
std::string RichText::Colorize(std::string_view text, Color color) {
    return "<color=" + ToHex(color) + ">" + std::string(text) + "</color>";
}

std::string RichText::Strip(std::string_view text) {
    std::string out;
    Walk(text, Color::white, [&](std::string_view chunk, const Style&) { out += chunk; });
    return out;
}

std::vector<RichTextRun> RichText::Parse(std::string_view text, Color baseColor) {
    std::vector<RichTextRun> runs;
    Walk(text, baseColor, [&](std::string_view chunk, const Style& st) {
        if (!runs.empty()) {
            RichTextRun& last = runs.back();
            // Joins neighbours whose style came out equal, so "a<b></b>b" yields one run, "ab".
            if (last.color == st.color && last.bold == st.bold && last.italic == st.italic && last.size == st.size) {
                last.text += chunk;
                return;
            }
        }
        runs.push_back({std::string(chunk), st.color, st.bold, st.italic, st.size});
    });
    return runs;
}

}  // namespace engine
