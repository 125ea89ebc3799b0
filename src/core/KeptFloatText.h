#pragma once
#include <bit>
#include <cstdint>
#include <string>

namespace game {

// The text of one owner's float, made again only when the float changes bit for bit. Labels
// and saves write the same amount frame after frame, and the shared text cache is churned by
// every other amount on screen.
class KeptFloatText {
public:
    // `make(value)` gives the text; it must depend on the value alone.
    template <class Make>
    const std::string& Of(float value, Make make) {
        const uint32_t bits = std::bit_cast<uint32_t>(value);
        if (!valid_ || bits != bits_) {
            text_ = make(value);
            bits_ = bits;
            valid_ = true;
        }
        return text_;
    }

private:
    bool valid_ = false;
    uint32_t bits_ = 0;
    std::string text_;
};

}  // namespace game
