/*
 * Turns styled text runs into glyph quads placed in a box whose y axis points up. LayoutText
 * decodes each run into a flat list of Pending characters, BreakLines splits that list into
 * measured lines, and a second pass walks the lines from the top down with a pen. Breaking comes
 * first because the total height and each line's width must be known before the anchor can place
 * anything.
 */
#include "app/render/TextLayout.h"

#include <algorithm>

#include "app/render/FontAtlas.h"
#include "app/render/Utf8.h"

namespace app {

namespace {

// Points into the atlas and the caller's runs, so it must not outlive either.
struct Pending {
    const Glyph* glyph;
    char32_t c;
    float scale;
    const engine::RichTextRun* run;
};

struct Line {
    std::vector<Pending> chars;
    float width = 0;
    float scale = 0;  // largest on the line: sets its height
};

float Advance(const Pending& p) { return p.glyph->advance * p.scale; }

float Measure(const std::vector<Pending>& chars, size_t from, size_t to) {
    float w = 0;
    for (size_t i = from; i < to; ++i) w += Advance(chars[i]);
    return w;
}

// There is at least one line, even for empty input. Each line starts at baseScale, so a blank line
// keeps its height and small runs do not squeeze a line.
std::vector<Line> BreakLines(const std::vector<Pending>& all, float maxWidth, float baseScale) {
    std::vector<Line> lines(1);
    lines.back().scale = baseScale;
    for (const Pending& p : all) {
        Line* line = &lines.back();
        if (p.c == U'\n') {
            lines.emplace_back().scale = baseScale;
            continue;
        }
        // Spaces may hang past the edge, and an empty line accepts any glyph, so one wider than
        // the box still gets placed.
        if (maxWidth > 0 && !line->chars.empty() && line->width + Advance(p) > maxWidth && p.c != U' ') {
            // Carry the word after the last space over; a line with no space breaks here.
            size_t cut = line->chars.size();
            for (size_t i = line->chars.size(); i-- > 0;)
                if (line->chars[i].c == U' ') { cut = i + 1; break; }
            Line next;
            next.scale = baseScale;
            next.chars.assign(line->chars.begin() + static_cast<long>(cut), line->chars.end());
            line->chars.resize(cut);
            while (!line->chars.empty() && line->chars.back().c == U' ') line->chars.pop_back();
            line->width = Measure(line->chars, 0, line->chars.size());
            next.width = Measure(next.chars, 0, next.chars.size());
            lines.push_back(std::move(next));
            line = &lines.back();
        }
        line->chars.push_back(p);
        line->width += Advance(p);
    }
    // Scale is settled only now, because a wrap can carry a large glyph down to the next line.
    for (Line& l : lines) {
        l.width = Measure(l.chars, 0, l.chars.size());
        for (const Pending& p : l.chars) l.scale = std::max(l.scale, p.scale);
    }
    return lines;
}

// Relies on anchors being numbered row by row, three to a row: value 5 gives column 2 here (share
// 1) and row 1 in VerticalShare (share 0.5).
float HorizontalShare(engine::TextAnchor a) {
    const int col = static_cast<int>(a) % 3;
    return col == 0 ? 0.0f : col == 1 ? 0.5f : 1.0f;
}

float VerticalShare(engine::TextAnchor a) {
    const int row = static_cast<int>(a) / 3;
    return row == 0 ? 0.0f : row == 1 ? 0.5f : 1.0f;
}

}  // namespace

std::vector<LaidGlyph> LayoutText(const FontAtlas& atlas, const std::vector<engine::RichTextRun>& runs,
                                  float fontSize, engine::TextAnchor anchor, TextBox box) {
    const float baseScale = fontSize / FontAtlas::kBakeSize;
    std::vector<Pending> chars;
    for (const engine::RichTextRun& run : runs) {
        const float scale = run.size > 0 ? static_cast<float>(run.size) / FontAtlas::kBakeSize : baseScale;
        for (char32_t c : DecodeUtf8(run.text)) {
            if (c == U'\r' || c == U'\t') c = U' ';
            // A newline borrows the space's glyph so that its Pending has one; BreakLines then
            // drops it. Other missing characters fall back to U+FFFD.
            const Glyph* g = c == U'\n' ? atlas.Find(U' ') : atlas.Find(c);
            if (!g) g = atlas.Find(U'\uFFFD');
            if (g) chars.push_back({g, c, scale, &run});
        }
    }
    const std::vector<Line> lines = BreakLines(chars, box.wrap ? box.width : 0.0f, baseScale);
    float textHeight = 0;
    for (const Line& l : lines) textHeight += atlas.lineHeight() * l.scale;

    std::vector<LaidGlyph> out;
    // Top of the text: at the box top, centred, or resting on the box bottom.
    float top = box.height - VerticalShare(anchor) * (box.height - textHeight);
    const float hShare = HorizontalShare(anchor);
    for (const Line& line : lines) {
        const float baseline = top - atlas.ascent() * line.scale;
        // A centred 60-wide line starts at 20 in a 100-wide box, and at -30 when the width is 0,
        // which centres it on the origin.
        float pen = hShare * (box.width - line.width);
        for (const Pending& p : line.chars) {
            const Glyph& g = *p.glyph;
            if (p.c != U' ') {
                // Glyph boxes measure y downwards from the baseline, so y1 becomes the quad's
                // bottom edge and v1 goes with it.
                LaidGlyph q{pen + g.x0 * p.scale, baseline - g.y1 * p.scale, pen + g.x1 * p.scale, baseline - g.y0 * p.scale,
                            g.u0, g.v1, g.u1, g.v0, p.run->color};
                out.push_back(q);
                if (p.run->bold) {
                    // Faux bold: the same glyph again, nudged right.
                    const float nudge = std::max(0.5f, FontAtlas::kBakeSize * p.scale * 0.04f);
                    q.x0 += nudge;
                    q.x1 += nudge;
                    out.push_back(q);
                }
            }
            pen += Advance(p);
        }
        top -= atlas.lineHeight() * line.scale;
    }
    return out;
}

}  // namespace app
