#include "platform/reflect/JsonParse.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Builds the tree through nlohmann's own DOM builder, counting depth on the way down and
// keeping where the first error happened instead of throwing it.
class DepthLimitedBuilder {
public:
    explicit DepthLimitedBuilder(Json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(Json::number_float_t v, const Json::string_t& s) { return dom_.number_float(v, s); }
    bool string(Json::string_t& v) { return dom_.string(v); }
    bool binary(Json::binary_t& v) { return dom_.binary(v); }
    bool key(Json::string_t& v) { return dom_.key(v); }
    bool start_object(std::size_t n) { return Enter() && dom_.start_object(n); }
    bool end_object() { return --depth_, dom_.end_object(); }
    bool start_array(std::size_t n) { return Enter() && dom_.start_array(n); }
    bool end_array() { return --depth_, dom_.end_array(); }

    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        // 406 is the lexer's "number overflow"; every other id is a syntax problem. A number
        // is reported where it starts, a syntax error at the byte that broke it.
        outOfRange_ = e.id == 406;
        position_ = outOfRange_ && token.size() <= position ? position - token.size() + 1 : position;
        return false;
    }

    bool tooDeep() const { return tooDeep_; }
    bool outOfRange() const { return outOfRange_; }
    std::size_t position() const { return position_; }

private:
    bool Enter() {
        if (++depth_ <= JsonDepthLimit) return true;
        tooDeep_ = true;
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    int depth_ = 0;
    bool tooDeep_ = false;
    bool outOfRange_ = false;
    std::size_t position_ = 0;
};

// A quicker reader for well-formed text. It builds the tree the full parser's builder would
// (a repeated key keeps its first place and takes the last value), and it gives up at the
// first byte it is not sure of: the full parser then reads the text again and reports
// whatever is wrong in its own words. Members and elements wait on shared lists until their
// container closes, so each container is allocated once at its final size.
class QuickReader {
public:
    explicit QuickReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool Document(Json& out) {
        Space();
        if (!Value(out, 0)) return false;
        Space();
        return p_ == end_;
    }

private:
    void Space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // `depth` counts the containers around the value, as the full parser's limit does.
    bool Value(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return depth < JsonDepthLimit && Object(out, depth + 1);
            case '[': return depth < JsonDepthLimit && Array(out, depth + 1);
            case '"':
                if (!String()) return false;
                out = text_;
                return true;
            case 't': return Word("true") && (out = true, true);
            case 'f': return Word("false") && (out = false, true);
            case 'n': return Word("null") && (out = nullptr, true);
            default: return Number(out);
        }
    }

    bool Word(std::string_view w) {
        if (static_cast<size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }

    bool Object(Json& out, int depth) {
        ++p_;
        const size_t base = members_.size();
        Space();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out = Json::object();
            return true;
        }
        for (;;) {
            if (p_ == end_ || *p_ != '"' || !String()) return false;
            size_t at = base;
            while (at < members_.size() && members_[at].first != text_) ++at;
            if (at == members_.size()) members_.emplace_back(text_, nullptr);
            Space();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            Space();
            // Read aside: a nested container grows the shared list under it.
            Json value;
            if (!Value(value, depth)) return false;
            members_[at].second = std::move(value);
            Space();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                break;
            }
            if (*p_++ != ',') return false;
            Space();
        }
        out = Json::object();
        auto& object = out.get_ref<Json::object_t&>();
        object.reserve(members_.size() - base);
        for (size_t i = base; i < members_.size(); ++i)
            object.emplace_back(std::move(members_[i].first), std::move(members_[i].second));
        members_.resize(base);
        return true;
    }

    bool Array(Json& out, int depth) {
        ++p_;
        const size_t base = elements_.size();
        Space();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            out = Json::array();
            return true;
        }
        for (;;) {
            Json value;
            if (!Value(value, depth)) return false;
            elements_.push_back(std::move(value));
            Space();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                break;
            }
            if (*p_++ != ',') return false;
            Space();
        }
        out = Json::array();
        auto& array = out.get_ref<Json::array_t&>();
        array.reserve(elements_.size() - base);
        for (size_t i = base; i < elements_.size(); ++i) array.push_back(std::move(elements_[i]));
        elements_.resize(base);
        return true;
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool Hex4(unsigned& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = Hex(p_[i]);
            if (h < 0) return false;
            out = out * 16 + static_cast<unsigned>(h);
        }
        p_ += 4;
        return true;
    }

    void Utf8(unsigned cp) {
        if (cp < 0x80) {
            text_ += static_cast<char>(cp);
        } else if (cp < 0x800) {
            text_ += static_cast<char>(0xC0 | (cp >> 6));
            text_ += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            text_ += static_cast<char>(0xE0 | (cp >> 12));
            text_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text_ += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            text_ += static_cast<char>(0xF0 | (cp >> 18));
            text_ += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            text_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text_ += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // The continuation bytes of a UTF-8 sequence, the first of them in [lo, hi].
    bool Continue(int count, unsigned char lo, unsigned char hi) {
        if (end_ - p_ < count) return false;
        for (int i = 0; i < count; ++i) {
            const auto c = static_cast<unsigned char>(p_[i]);
            if (c < (i == 0 ? lo : 0x80) || c > (i == 0 ? hi : 0xBF)) return false;
        }
        text_.append(p_, static_cast<size_t>(count));
        p_ += count;
        return true;
    }

    // A string into text_; the opening quote is at p_.
    bool String() {
        ++p_;
        text_.clear();
        for (;;) {
            const char* run = p_;
            while (p_ != end_ && static_cast<unsigned char>(*p_) >= 0x20 && static_cast<unsigned char>(*p_) < 0x80 &&
                   *p_ != '"' && *p_ != '\\')
                ++p_;
            text_.append(run, static_cast<size_t>(p_ - run));
            if (p_ == end_) return false;
            const auto c = static_cast<unsigned char>(*p_++);
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c == '\\') {
                if (p_ == end_) return false;
                switch (*p_++) {
                    case '"': text_ += '"'; break;
                    case '\\': text_ += '\\'; break;
                    case '/': text_ += '/'; break;
                    case 'b': text_ += '\b'; break;
                    case 'f': text_ += '\f'; break;
                    case 'n': text_ += '\n'; break;
                    case 'r': text_ += '\r'; break;
                    case 't': text_ += '\t'; break;
                    case 'u': {
                        unsigned cp = 0;
                        if (!Hex4(cp) || (cp >= 0xDC00 && cp <= 0xDFFF)) return false;
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            unsigned low = 0;
                            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                            p_ += 2;
                            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        }
                        Utf8(cp);
                        break;
                    }
                    default: return false;
                }
                continue;
            }
            // The first byte of a multi-byte character; the ranges keep out overlong and
            // surrogate forms, as the full parser does.
            text_ += static_cast<char>(c);
            bool ok = false;
            if (c >= 0xC2 && c <= 0xDF) ok = Continue(1, 0x80, 0xBF);
            else if (c == 0xE0) ok = Continue(2, 0xA0, 0xBF);
            else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) ok = Continue(2, 0x80, 0xBF);
            else if (c == 0xED) ok = Continue(2, 0x80, 0x9F);
            else if (c == 0xF0) ok = Continue(3, 0x90, 0xBF);
            else if (c >= 0xF1 && c <= 0xF3) ok = Continue(3, 0x80, 0xBF);
            else if (c == 0xF4) ok = Continue(3, 0x80, 0x8F);
            if (!ok) return false;
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // Converted as the full parser converts: whole numbers first, a float when they overflow.
    bool Number(Json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !Digit(*p_)) return false;
        if (*p_ == '0') ++p_;
        else
            while (p_ != end_ && Digit(*p_)) ++p_;
        bool whole = true;
        if (p_ != end_ && *p_ == '.') {
            whole = false;
            ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            whole = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !Digit(*p_)) return false;
            while (p_ != end_ && Digit(*p_)) ++p_;
        }
        // from_chars gives what strtod gives wherever it succeeds (both round correctly); the
        // rest (past a double's range) goes the full parser's way.
        if (whole && !negative) {
            Json::number_unsigned_t v = 0;
            if (const auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
                out = v;
                return true;
            }
        } else if (whole) {
            Json::number_integer_t v = 0;
            if (const auto r = std::from_chars(start, p_, v); r.ec == std::errc() && r.ptr == p_) {
                out = v;
                return true;
            }
        }
        if (double v = 0; std::from_chars(start, p_, v).ec == std::errc()) {
            out = static_cast<Json::number_float_t>(v);
            return true;
        }
        text_.assign(start, p_);
        char* stop = nullptr;
        // The full parser hands strtod the locale's decimal point.
        if (point_ == 0) point_ = *std::localeconv()->decimal_point;
        if (point_ != '.') std::replace(text_.begin(), text_.end(), '.', point_);
        const double v = std::strtod(text_.c_str(), &stop);
        // Out of range: the full parser has the words for it.
        if (!std::isfinite(v)) return false;
        out = static_cast<Json::number_float_t>(v);
        return true;
    }

    const char* p_;
    const char* end_;
    std::string text_;
    char point_ = 0;
    std::vector<std::pair<std::string, Json>> members_;
    std::vector<Json> elements_;
};

// Byte offset of the bracket that goes one level past the limit.
std::size_t TooDeepAt(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonDepthLimit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

std::string At(std::string_view text, std::size_t pos) {
    pos = std::min(pos, text.size());
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < pos; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "at line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace

bool ParseJson(std::string_view text, Json& out, std::string& problem) {
    out = Json();
    {
        Json quick;
        try {
            if (QuickReader(text).Document(quick)) {
                out = std::move(quick);
                return true;
            }
        } catch (const std::exception&) {
            // Left to the full parser, which reports it.
        }
    }
    Json doc;
    DepthLimitedBuilder builder(doc);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& e) {
        // The builder reports every parse error itself; anything else is memory running out.
        problem = std::string("cannot be parsed (") + e.what() + ")";
        return false;
    }
    if (ok) {
        out = std::move(doc);
        return true;
    }
    if (builder.tooDeep())
        problem = "nested deeper than " + std::to_string(JsonDepthLimit) + " levels " + At(text, TooDeepAt(text));
    else if (builder.outOfRange())
        problem = "number out of range " + At(text, builder.position() == 0 ? 0 : builder.position() - 1);
    else
        problem = "invalid JSON " + At(text, builder.position() == 0 ? 0 : builder.position() - 1);
    return false;
}

void ReleaseJson(Json& tree, int depth) {
    // Containers emptied leaves first are freed without the library's own scratch list;
    // past the depth the library frees the rest its own way.
    if (depth > JsonDepthLimit) return;
    if (tree.is_object()) {
        auto& object = tree.get_ref<Json::object_t&>();
        for (auto& member : object) ReleaseJson(member.second, depth + 1);
        object.clear();
    } else if (tree.is_array()) {
        auto& array = tree.get_ref<Json::array_t&>();
        for (Json& element : array) ReleaseJson(element, depth + 1);
        array.clear();
    }
    if (depth == 0) tree = nullptr;
}

}  // namespace engine
