/*
 * Paints each icon into its own cell of one square 8-bit atlas and chooses an icon for a sprite
 * name. The constructor averages samples of Tone, which decides the brightness of a point from
 * simple geometry. The constructor, CoverageAt and UV each turn an icon's number into a column and
 * row the same way, so a layout change must reach all three.
 */
#include "app/render/IconAtlas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace app {

namespace {

// Shapes live in -1..1, y up. Each returns a tone: 0 outside, up to 1 where fully lit, so
// two-tone icons keep their detail under a single tint.
using P = std::pair<float, float>;

// Even-odd test: counts the edges crossed by a ray towards +x. Comparing yi > y with yj > y counts
// a shared corner consistently and skips horizontal edges, so yj - yi is never zero in the
// division.
bool InPolygon(float x, float y, const std::vector<P>& poly) {
    bool inside = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const auto [xi, yi] = poly[i];
        const auto [xj, yj] = poly[j];
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
    }
    return inside;
}

float Len(float x, float y) { return std::sqrt(x * x + y * y); }

// qx and qy measure how far the point lies past the inner box that holds the corner centres. With
// hw = hh = 0.92 and r = 0.3, (0.9, 0.9) gives 0.28 on both axes, a length of about 0.40, so it is
// outside.
bool InRoundedBox(float x, float y, float hw, float hh, float r) {
    const float qx = std::max(std::fabs(x) - (hw - r), 0.0f);
    const float qy = std::max(std::fabs(y) - (hh - r), 0.0f);
    return std::fabs(x) <= hw && std::fabs(y) <= hh && Len(qx, qy) <= r;
}

// Distance from a point to the segment a-b.
float SegmentDistance(float x, float y, P a, P b) {
    const float dx = b.first - a.first, dy = b.second - a.second;
    // Clamping t to the segment gives round ends. a and b must differ, or this divides by zero.
    const float t = std::clamp(((x - a.first) * dx + (y - a.second) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return Len(x - a.first - t * dx, y - a.second - t * dy);
}

std::vector<P> StarPoints() {
    std::vector<P> pts;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up, alternate between outer and inner
        // radius. The 0.05 shift puts the top tip at y = 0.9.
        const float a = 3.14159265f * (0.5f + static_cast<float>(i) * 0.2f);
        const float r = i % 2 == 0 ? 0.95f : 0.4f;
        pts.push_back({r * std::cos(a), r * std::sin(a) - 0.05f});
    }
    return pts;
}

float Tone(EIcon icon, float x, float y) {
    static const std::vector<P> bolt = {{0.2f, 0.95f}, {-0.55f, -0.05f}, {-0.05f, -0.05f}, {-0.25f, -0.95f},
                                        {0.55f, 0.15f}, {0.05f, 0.15f}};
    static const std::vector<P> star = StarPoints();
    static const std::vector<P> arrow = {{0.0f, 0.95f}, {0.8f, 0.1f}, {0.3f, 0.1f}, {0.3f, -0.9f},
                                         {-0.3f, -0.9f}, {-0.3f, 0.1f}, {-0.8f, 0.1f}};
    const float r = Len(x, y);
    switch (icon) {
        case EIcon::Solid: return 1.0f;
        case EIcon::Circle: return r <= 0.95f ? 1.0f : 0.0f;
        case EIcon::RoundedSquare: return InRoundedBox(x, y, 0.92f, 0.92f, 0.3f) ? 1.0f : 0.0f;
        case EIcon::Coin:
            // Rim, face, and a raised bar across the middle.
            if (r > 0.92f) return 0.0f;
            if (r > 0.72f) return 1.0f;
            return std::fabs(x) < 0.14f && std::fabs(y) < 0.48f ? 1.0f : 0.78f;
        case EIcon::Barrel:
            if (!InRoundedBox(x, y, 0.7f, 0.92f, 0.2f)) return 0.0f;
            // Two dimmer hoops, where |y| is between 0.37 and 0.53.
            return std::fabs(std::fabs(y) - 0.45f) < 0.08f ? 0.6f : 1.0f;
        case EIcon::Bolt: return InPolygon(x, y, bolt) ? 1.0f : 0.0f;
        case EIcon::Drop: {
            // A circle below, and a cone up to the tip tangent to it.
            const float cy = -0.3f, rad = 0.6f;
            if (Len(x, y - cy) <= rad) return 1.0f;
            // The half-width falls linearly from 0.6 at cy to 0 at the tip; at y = 0.325 it is
            // 0.3.
            return y > cy && y < 0.95f && std::fabs(x) <= rad * (0.95f - y) / (0.95f - cy) ? 1.0f : 0.0f;
        }
        case EIcon::Wrench: {
            const P a{-0.55f, -0.55f}, b{0.3f, 0.3f};
            // The handle is tested before the notch, so a longer one would fill the jaw. Its round
            // end reaches about 0.42 on the diagonal, where hx + hy is -0.06, just short of the
            // notch.
            if (SegmentDistance(x, y, a, b) < 0.17f) return 1.0f;
            const float hx = x - 0.45f, hy = y - 0.45f;
            const bool head = Len(hx, hy) < 0.45f;
            // The jaw: a notch opening towards the top right.
            const bool notch = std::fabs(hx - hy) < 0.36f && hx + hy > -0.05f;
            return head && !notch ? 1.0f : 0.0f;
        }
        case EIcon::Person:
            if (Len(x, y - 0.45f) <= 0.38f) return 1.0f;
            // Shoulders are the upper half of a circle of radius 0.85 centred at y = -0.95. They
            // peak at -0.10, leaving a gap below the head, which ends at 0.07.
            return y < -0.05f && y > -0.95f && Len(x / 0.85f, (y + 0.95f) / 0.85f) <= 1.0f ? 1.0f : 0.0f;
        case EIcon::Star: return InPolygon(x, y, star) ? 1.0f : 0.0f;
        case EIcon::Arrow: return InPolygon(x, y, arrow) ? 1.0f : 0.0f;
        case EIcon::Count: break;
    }
    return 0.0f;
}

bool Has(const std::string& name, const char* word) { return name.find(word) != std::string::npos; }

}  // namespace

IconAtlas::IconAtlas() : pixels_(static_cast<size_t>(kSize) * kSize, 0) {
    constexpr int kSamples = 4;  // per axis, for smooth edges
    for (int i = 0; i < static_cast<int>(EIcon::Count); ++i) {
        // Cells fill row by row: Bolt, number 5, starts at (64, 64). The grid has 16 cells, so
        // more icons than that would need a larger kSize.
        const int cx = (i % kColumns) * kCell, cy = (i / kColumns) * kCell;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                float sum = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx) {
                        // Samples sit at the centres of a 4x4 grid in each texel, so a cell spans
                        // about -0.996 to 0.996.
                        const float fx = (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / kCell * 2.0f - 1.0f;
                        const float fy = (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / kCell * 2.0f - 1.0f;
                        sum += Tone(static_cast<EIcon>(i), fx, fy);
                    }
                // The mean of 16 tones scaled to a byte: 8 lit samples of 16 give 128. Row 0 holds
                // the lowest y.
                pixels_[static_cast<size_t>(cy + y) * kSize + static_cast<size_t>(cx + x)] =
                    static_cast<uint8_t>(std::lround(255.0f * sum / (kSamples * kSamples)));
            }
    }
}

// x and y must be within 0..kCell - 1 and icon before Count, since the index is used as is. Bolt
// at (3, 2) reads row 66, column 67.
uint8_t IconAtlas::CoverageAt(EIcon icon, int x, int y) const {
    const int i = static_cast<int>(icon);
    return pixels_[static_cast<size_t>((i / kColumns) * kCell + y) * kSize + static_cast<size_t>((i % kColumns) * kCell + x)];
}

// v0 is the icon's bottom edge, matching the row order of the pixels. Bolt spans 64.5/256 to
// 127.5/256 on both axes.
IconRect IconAtlas::UV(EIcon icon) {
    const int i = static_cast<int>(icon);
    const float inset = 0.5f, s = static_cast<float>(kSize);
    const float x = static_cast<float>((i % kColumns) * kCell), y = static_cast<float>((i / kColumns) * kCell);
    return {(x + inset) / s, (y + inset) / s, (x + kCell - inset) / s, (y + kCell - inset) / s};
}

EIcon IconAtlas::IconFor(const std::string& spriteName) {
    std::string n = spriteName;
    // The unsigned char parameter matters: tolower is undefined for negative values, which plain
    // char can give for non-ASCII bytes.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n.empty()) return EIcon::Solid;
    // Words match anywhere in the name and the first hit wins, so the order of these tests is part
    // of the result: "oil_drop" becomes Barrel, not Drop.
    if (Has(n, "coin") || Has(n, "money") || Has(n, "dollar") || Has(n, "cash") || Has(n, "bill")) return EIcon::Coin;
    if (Has(n, "barrel") || Has(n, "oil")) return EIcon::Barrel;
    if (Has(n, "bolt") || Has(n, "energy") || Has(n, "lightning") || Has(n, "speed")) return EIcon::Bolt;
    if (Has(n, "drop") || Has(n, "fuel") || Has(n, "gas")) return EIcon::Drop;
    if (Has(n, "wrench") || Has(n, "upgrade") || Has(n, "tool")) return EIcon::Wrench;
    if (Has(n, "person") || Has(n, "staff") || Has(n, "worker") || Has(n, "assistant") || Has(n, "customer") ||
        Has(n, "avatar"))
        return EIcon::Person;
    if (Has(n, "star")) return EIcon::Star;
    if (Has(n, "arrow")) return EIcon::Arrow;
    if (Has(n, "circle") || Has(n, "round") || Has(n, "knob") || Has(n, "joystick") || Has(n, "handle")) return EIcon::Circle;
    return EIcon::RoundedSquare;
}

}  // namespace app
