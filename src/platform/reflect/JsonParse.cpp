#include "platform/reflect/JsonParse.h"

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

}  // namespace engine
