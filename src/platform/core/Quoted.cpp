/*
 * Copies a text byte by byte, writing control bytes as visible escapes.
 */
#include "platform/core/Quoted.h"

#include <cstdio>

namespace engine {

std::string Quoted(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // c is unsigned, so UTF-8 bytes from 0x80 up pass through unchanged, while byte
                // 0x1b becomes the four characters \x1b.
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

}  // namespace engine
