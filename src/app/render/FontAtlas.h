#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace app {

// One packed glyph at the atlas's bake size: the quad around the pen position (pixels, y
// down from the baseline) and its place in the bitmap (0..1).
struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

// A single-channel glyph bitmap holding only the code points the game's texts use. Asking
// for new ones repacks everything, doubling the bitmap while it does not fit.
class FontAtlas {
public:
    static constexpr float kBakeSize = 40.0f;  // pixel height the glyphs are rendered at
    static constexpr int kMaxSize = 4096;

    FontAtlas();
    ~FontAtlas();

    // Reads a .ttf, or the first face of a .ttc collection.
    bool Load(const std::string& path, std::string& error);
    // Makes sure every code point of the text is packed; true when the bitmap changed.
    bool Require(std::string_view utf8);
    bool Require(const std::u32string& codePoints);

    // Null for code points never required, or when nothing could be packed.
    const Glyph* Find(char32_t codePoint) const;
    int size() const { return size_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Changes whenever the bitmap does, so a GPU copy knows to reload.
    uint64_t version() const { return version_; }
    size_t glyphCount() const { return glyphs_.size(); }
    // At the bake size, in pixels.
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }

private:
    bool Repack();

    struct Face;
    std::unique_ptr<Face> face_;
    std::set<char32_t> wanted_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<uint8_t> pixels_;
    int size_ = 512;
    uint64_t version_ = 0;
    float ascent_ = 0;
    float lineHeight_ = 0;
};

}  // namespace app
