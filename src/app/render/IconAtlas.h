#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Simple icons drawn in code for the sprite names the game uses, as coverage masks the UI
// tints with the image colour. Unknown names get the rounded square.
enum class EIcon { Solid, Circle, RoundedSquare, Coin, Barrel, Bolt, Drop, Wrench, Person, Star, Arrow, Count };

struct IconRect {
    float u0, v0, u1, v1;
};

class IconAtlas {
public:
    static constexpr int kCell = 64;
    static constexpr int kColumns = 4;
    static constexpr int kSize = kCell * kColumns;

    IconAtlas();
    // Matches words in the sprite name ("icon_coin", "Barrel", "fuel_drop"...).
    static EIcon IconFor(const std::string& spriteName);
    // Texture corners of an icon, inset half a texel so filtering stays inside its cell.
    static IconRect UV(EIcon icon);

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Coverage 0..255 at a texel of an icon's cell (x right, y up from its bottom-left).
    uint8_t CoverageAt(EIcon icon, int x, int y) const;

private:
    std::vector<uint8_t> pixels_;
};

}  // namespace app
