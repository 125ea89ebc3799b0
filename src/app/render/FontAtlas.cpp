/*
 * Rasterises a font's glyphs into one square bitmap with stb_truetype and records where each
 * landed. Load maps and checks the file, then requests a starting set; Require adds code points to
 * the wanted set, and Repack rebuilds the bitmap and glyph table when that set has grown. Before a
 * successful Load, Require just returns false. A pointer from Find must not be kept across Load or
 * a repack, because the table is cleared.
 */
#include "app/render/FontAtlas.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include "app/render/Utf8.h"
#include "platform/core/FileRead.h"
#include "platform/core/Quoted.h"

namespace app {

// The font file is mapped, not read: a CJK collection is megabytes, and packing touches
// only the tables and the glyphs the texts use.
struct FontAtlas::Face {
    const unsigned char* data = nullptr;
    size_t size = 0;
    stbtt_fontinfo info{};

    ~Face() {
        if (data) munmap(const_cast<unsigned char*>(data), size);
    }
    bool Map(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat st {};
        void* p = MAP_FAILED;
        // An empty file is refused here, as mmap rejects a zero length. The mapping stays valid
        // after the descriptor is closed.
        if (fstat(fd, &st) == 0 && st.st_size > 0) p = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        ::close(fd);
        if (p == MAP_FAILED) return false;
        data = static_cast<const unsigned char*>(p);
        size = static_cast<size_t>(st.st_size);
        return true;
    }
};

FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& path, std::string& error) {
    std::ifstream in;
    auto face = std::make_unique<Face>();
    std::string problem;
    if (!engine::OpenRegularFile(path, in, problem)) {
        error = "cannot use font: " + problem;
        return false;
    }
    in.close();
    if (!face->Map(path)) {
        error = "cannot read font " + engine::Quoted(path);
        return false;
    }
    // stb_truetype trusts offsets inside the file: anything too short for its headers is refused.
    const int offset = face->size >= 16 ? stbtt_GetFontOffsetForIndex(face->data, 0) : -1;
    if (offset < 0 || static_cast<size_t>(offset) + 12 > face->size || !stbtt_InitFont(&face->info, face->data, offset)) {
        error = "not a usable TrueType font: " + path;
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&face->info, kBakeSize);
    ascent_ = static_cast<float>(ascent) * scale;
    // Descent is normally negative, so subtracting it adds height: ascent 800, descent -200 and
    // gap 90 make 1090 font units before scaling.
    lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    // Each refusal above returns before a member changes, so a failed Load leaves an earlier font
    // usable.
    face_ = std::move(face);
    glyphs_.clear();
    wanted_.clear();
    // Latin letters and digits are in nearly every label; start with them.
    std::u32string ascii;
    for (char32_t c = 32; c < 127; ++c) ascii.push_back(c);
    ascii.push_back(U'\uFFFD');
    Require(ascii);
    return true;
}

bool FontAtlas::Require(std::string_view utf8) { return Require(DecodeUtf8(utf8)); }

bool FontAtlas::Require(const std::u32string& codePoints) {
    if (!face_) return false;
    bool added = false;
    // Control characters such as newlines are skipped, and code points already wanted do not count
    // as added, so repeated text causes no repack.
    for (char32_t c : codePoints)
        if (c >= 32 && wanted_.insert(c).second) added = true;
    return added && Repack();
}

bool FontAtlas::Repack() {
    std::vector<int> points(wanted_.begin(), wanted_.end());
    std::vector<stbtt_packedchar> packed(points.size());
    for (;;) {
        // Each attempt starts from a blank bitmap at the current size, growing 512, 1024, 2048 and
        // at last 4096, where the loop ends whether or not everything fitted.
        pixels_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_), 0);
        stbtt_pack_context ctx;
        if (!stbtt_PackBegin(&ctx, pixels_.data(), size_, size_, 0, 2, nullptr)) return false;
        stbtt_pack_range range{};
        range.font_size = kBakeSize;
        range.array_of_unicode_codepoints = points.data();
        range.num_chars = static_cast<int>(points.size());
        range.chardata_for_range = packed.data();
        const int ok = stbtt_PackFontRanges(&ctx, face_->data, 0, &range, 1);
        stbtt_PackEnd(&ctx);
        if (ok || size_ >= kMaxSize) break;
        size_ *= 2;
    }
    glyphs_.clear();
    // Texture coordinates depend on the final size: pixel 256 is 0.5 in a 512 bitmap but 0.25 in a
    // 1024 one, so every glyph is recorded anew.
    const float inv = 1.0f / static_cast<float>(size_);
    for (size_t i = 0; i < points.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        glyphs_[static_cast<char32_t>(points[i])] =
            Glyph{p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 * inv, p.y0 * inv, p.x1 * inv, p.y1 * inv, p.xadvance};
    }
    ++version_;
    return true;
}

const Glyph* FontAtlas::Find(char32_t c) const {
    auto it = glyphs_.find(c);
    return it == glyphs_.end() ? nullptr : &it->second;
}

}  // namespace app
