/*
 * Turns the scene's UI into one list of coloured, textured triangles and draws it over the frame.
 * Build sorts the canvases, packs the glyphs their texts need, then walks each object tree;
 * AddObject hands graphics to AddImage and AddText, which append to vertices_ through Quad and
 * Triangle. The order of vertices_ is the painting order, since Draw turns depth testing off. Init
 * has to run with a GL context before Draw, and Draw shows whatever the last Build left.
 */
#include "app/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "app/render/GlFont.h"
#include "app/render/TextLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLanguage.h"

namespace app {

using engine::Color;
using engine::Rect;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kCornerRadius = 14.0f;  // pixels, for rounded panels
constexpr float kMinRoundedPanel = 24.0f;  // smaller solid images (bars, lines) stay square

// Positions arrive in pixels from the bottom left and are mapped to clip space: x = 200 on a
// screen 800 wide becomes -0.5.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPage;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vPage;
void main() {
    vUv = aUv;
    vColor = aColor;
    vPage = aPage;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Both textures hold only coverage, in the red channel, which scales the vertex alpha. A
// triangle's three vertices carry the same page, so interpolation cannot blend the two masks.
const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vPage;
uniform sampler2D uIcons;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    float mask = vPage < 0.5 ? texture(uIcons, vUv).r : texture(uGlyphs, vUv).r;
    fragColor = vec4(vColor.rgb, vColor.a * mask);
}
)";

float Luminance(Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Channels stop at 1 and alpha is kept, so a white button does not get brighter on hover.
Color Scaled(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// Washed towards grey and faded: how a control that cannot be pressed looks.
Color Greyed(Color c) {
    // Brightness is squeezed into a narrow band: white becomes 0.74 and black 0.39, both at 60% of
    // their alpha.
    const float l = Luminance(c);
    const float g = 0.35f * l + 0.65f * 0.6f;
    return {g, g, g, c.a * 0.6f};
}

// Where a ray from p at angle a leaves the unit square (p inside it).
void RayToSquareEdge(float px, float py, float a, float out[2]) {
    // Takes the nearest wall the ray is heading for. The 1e-6 limits matter for pivots on an edge:
    // from (0, 0) straight up, rounding can leave dx a hair below zero, and without the limit t
    // would be 0 and the point would collapse onto the pivot.
    const float dx = std::cos(a), dy = std::sin(a);
    float t = 1e9f;
    if (dx > 1e-6f) t = std::min(t, (1.0f - px) / dx);
    if (dx < -1e-6f) t = std::min(t, -px / dx);
    if (dy > 1e-6f) t = std::min(t, (1.0f - py) / dy);
    if (dy < -1e-6f) t = std::min(t, -py / dy);
    out[0] = std::clamp(px + dx * t, 0.0f, 1.0f);
    out[1] = std::clamp(py + dy * t, 0.0f, 1.0f);
}

}  // namespace

UiRenderer::UiRenderer(GlFont& font) : font_(font) {}

// Leaves error untouched and returns true; a shader that cannot be built is reported by Draw.
bool UiRenderer::Init(std::string&) {
    // The program and the icons are made for the first frame that shows any UI.
    program_.SetSources(kVs, kFs);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The attribute offsets below follow UiVertex's field order: nine floats, starting at floats
    // 0, 2, 4 and 8. A change to the struct has to be repeated here and in kVs.
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

// Two triangles share the diagonal from a to d. The v0 edge of uv lands on the bottom of the
// rectangle, as y points up.
void UiRenderer::Quad(Rect r, IconRect uv, Color c, float page) {
    const UiVertex a{r.x, r.y, uv.u0, uv.v0, c.r, c.g, c.b, c.a, page};
    const UiVertex b{r.x + r.width, r.y, uv.u1, uv.v0, c.r, c.g, c.b, c.a, page};
    const UiVertex d{r.x + r.width, r.y + r.height, uv.u1, uv.v1, c.r, c.g, c.b, c.a, page};
    const UiVertex e{r.x, r.y + r.height, uv.u0, uv.v1, c.r, c.g, c.b, c.a, page};
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

// Corners are fractions of rect, and the same fractions pick the texture point, so a partial shape
// uncovers the icon instead of squeezing it. The page is fixed at 0, the icons.
void UiRenderer::Triangle(const float (*p)[2], Rect rect, IconRect uv, Color c) {
    for (int i = 0; i < 3; ++i) {
        const float fx = p[i][0], fy = p[i][1];
        vertices_.push_back({rect.x + fx * rect.width, rect.y + fy * rect.height, uv.u0 + fx * (uv.u1 - uv.u0),
                             uv.v0 + fy * (uv.v1 - uv.v0), c.r, c.g, c.b, c.a, 0.0f});
    }
}

void UiRenderer::SlicedRoundedSquare(Rect r, Color c) {
    // Nine pieces, so corners stay round however the panel is stretched.
    const IconRect full = IconAtlas::UV(EIcon::RoundedSquare);
    // Corner pieces are 28 pixels, or half the shorter side if that is less. A 200 by 40 panel
    // gets 20-pixel corners, a middle column 160 wide and a middle row of no height, which the
    // loop skips.
    const float k = std::min({kCornerRadius * 2.0f, r.width * 0.5f, r.height * 0.5f});
    const float du = (full.u1 - full.u0) * 0.5f, dv = (full.v1 - full.v0) * 0.5f;
    const float xs[4] = {r.x, r.x + k, r.x + r.width - k, r.x + r.width};
    const float ys[4] = {r.y, r.y + k, r.y + r.height - k, r.y + r.height};
    // The two inner coordinates are equal, so the middle pieces stretch the centre of the icon
    // while the corners keep their shape.
    const float us[4] = {full.u0, full.u0 + du, full.u0 + du, full.u1};
    const float vs[4] = {full.v0, full.v0 + dv, full.v0 + dv, full.v1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                Quad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, {us[i], vs[j], us[i + 1], vs[j + 1]}, c, 0.0f);
}

void UiRenderer::Filled(const engine::Image& image, Rect rect, IconRect uv, Color c) {
    using engine::FillMethod;
    const float f = image.visibleFill();
    if (f <= 0.0f) return;
    // Keeps the origin within 0 to 3, the range of the tables below.
    const int origin = image.fillOrigin & 3;
    if (image.fillMethod == FillMethod::Horizontal || image.fillMethod == FillMethod::Vertical) {
        const bool horizontal = image.fillMethod == FillMethod::Horizontal;
        // Origin 1 fills from the far edge: a fill of 0.25 covers 0.75 to 1 there and 0 to 0.25
        // for the others.
        const float lo = origin == 1 ? 1.0f - f : 0.0f, hi = origin == 1 ? 1.0f : f;
        const float box[4][2] = {{horizontal ? lo : 0, horizontal ? 0 : lo}, {horizontal ? hi : 1, horizontal ? 0 : lo},
                                 {horizontal ? hi : 1, horizontal ? 1 : hi}, {horizontal ? lo : 0, horizontal ? 1 : hi}};
        const float t1[3][2] = {{box[0][0], box[0][1]}, {box[1][0], box[1][1]}, {box[2][0], box[2][1]}};
        const float t2[3][2] = {{box[0][0], box[0][1]}, {box[2][0], box[2][1]}, {box[3][0], box[3][1]}};
        Triangle(t1, rect, uv, c);
        Triangle(t2, rect, uv, c);
        return;
    }
    // Radial: a fan around the pivot, from the origin's edge, clockwise unless asked otherwise.
    float px = 0.5f, py = 0.5f, start = 0.0f, sweep = 2.0f * kPi;
    if (image.fillMethod == FillMethod::Radial90) {
        // Each row is the pivot and the start angle in degrees. Origin 0 pivots on the bottom left
        // and sweeps clockwise from straight up (90) to the right (0).
        const float pivots[4][3] = {{0, 0, 90}, {0, 1, 0}, {1, 1, -90}, {1, 0, 180}};
        px = pivots[origin][0], py = pivots[origin][1], start = pivots[origin][2] * kPi / 180.0f, sweep = kPi * 0.5f;
    } else if (image.fillMethod == FillMethod::Radial180) {
        const float pivots[4][3] = {{0.5f, 0, 180}, {0, 0.5f, 90}, {0.5f, 1, 0}, {1, 0.5f, -90}};
        px = pivots[origin][0], py = pivots[origin][1], start = pivots[origin][2] * kPi / 180.0f, sweep = kPi;
    } else {
        const float starts[4] = {-90, 0, 90, 180};
        start = starts[origin] * kPi / 180.0f;
    }
    // Anticlockwise fills begin at the other end of the same sweep, so a full image covers the
    // same area either way.
    const float from = image.fillClockwise ? start : start - sweep;
    const float dir = image.fillClockwise ? -1.0f : 1.0f;
    // Works out at 96 steps for a full turn, so half of a Radial180 takes about 24. Steps stay at
    // or below 3.75 degrees because a triangle that spans a corner of the square cuts it off.
    const int steps = std::max(2, static_cast<int>(std::ceil(96.0f * f * sweep / (2.0f * kPi))));
    float prev[2];
    RayToSquareEdge(px, py, from, prev);
    for (int i = 1; i <= steps; ++i) {
        float next[2];
        RayToSquareEdge(px, py, from + dir * sweep * f * static_cast<float>(i) / static_cast<float>(steps), next);
        const float tri[3][2] = {{px, py}, {prev[0], prev[1]}, {next[0], next[1]}};
        Triangle(tri, rect, uv, c);
        prev[0] = next[0], prev[1] = next[1];
    }
}

void UiRenderer::AddImage(const engine::Image& image, Rect rect, Color color) {
    const EIcon icon = IconAtlas::IconFor(image.sprite);
    // Shrinks the area to a centred square: 100 by 40 becomes 40 by 40, moved 30 to the right.
    // Solid has no shape to distort, so it keeps the whole rectangle.
    if (image.preserveAspect && icon != EIcon::Solid) {
        const float side = std::min(rect.width, rect.height);
        rect = {rect.x + (rect.width - side) * 0.5f, rect.y + (rect.height - side) * 0.5f, side, side};
    }
    const IconRect uv = IconAtlas::UV(icon);
    // Partial fills are handled before any rounding; a Filled image at full takes the same
    // branches as a plain one.
    if (image.type == engine::ImageType::Filled && image.visibleFill() < 1.0f) Filled(image, rect, uv, color);
    else if (icon == EIcon::RoundedSquare) SlicedRoundedSquare(rect, color);
    else if (icon == EIcon::Solid && rect.width >= kMinRoundedPanel && rect.height >= kMinRoundedPanel) {
        // Panels and buttons: rounded, lifted off the game by a soft shadow below them.
        if (color.a > 0.05f) {
            // A panel 100 pixels tall drops its shadow by 6, and one under about 33 by the minimum
            // of 2. The shadow is added first so that the panel covers it.
            const float drop = std::max(2.0f, rect.height * 0.06f);
            SlicedRoundedSquare({rect.x, rect.y - drop, rect.width, rect.height}, {0.0f, 0.0f, 0.0f, 0.28f * color.a});
        }
        SlicedRoundedSquare(rect, color);
    } else if (icon == EIcon::Solid) {
        // The centre of the solid cell: every texel there is fully covered.
        const IconRect solid = IconAtlas::UV(EIcon::Solid);
        const float cu = (solid.u0 + solid.u1) * 0.5f, cv = (solid.v0 + solid.v1) * 0.5f;
        Quad(rect, {cu, cv, cu, cv}, color, 0.0f);
    } else Quad(rect, uv, color, 0.0f);
}

void UiRenderer::AddText(const engine::Text& text, Rect rect, Color color) {
    // Build packs this same translated string; packing text.text instead could leave glyphs
    // missing here.
    const std::string shown = engine::UiLanguage::Shown(text.text);
    if (shown.empty()) return;
    const std::vector<engine::RichTextRun> runs =
        text.richText ? engine::RichText::Parse(shown, color) : std::vector<engine::RichTextRun>{{shown, color}};
    const std::vector<LaidGlyph> glyphs =
        LayoutText(font_.atlas, runs, static_cast<float>(text.fontSize), text.alignment, {rect.width, rect.height, true});
    // Light text gets a dark rim and a drop below so it reads over sky, road and panels alike.
    const float rim = std::max(1.0f, static_cast<float>(text.fontSize) / 16.0f);
    // At font size 32 the rim is 2 pixels: four copies shifted by 2, and a fifth at (1.2, -4) for
    // the drop.
    const float offsets[5][2] = {{-rim, 0}, {rim, 0}, {0, rim}, {0, -rim}, {rim * 0.6f, -rim * 2.0f}};
    // All dark copies go in before the first coloured glyph, or one letter's rim would be painted
    // over its neighbour. The test is made per glyph, so rich text can mix rimmed and plain runs.
    for (const auto& o : offsets)
        for (const LaidGlyph& g : glyphs) {
            if (Luminance(g.color) < 0.45f || g.color.a < 0.9f) continue;  // dark or faded text reads as it is
            Quad({rect.x + g.x0 + o[0], rect.y + g.y0 + o[1], g.x1 - g.x0, g.y1 - g.y0}, {g.u0, g.v0, g.u1, g.v1},
                 {0.05f, 0.07f, 0.12f, g.color.a * 0.55f}, 1.0f);
        }
    for (const LaidGlyph& g : glyphs)
        Quad({rect.x + g.x0, rect.y + g.y0, g.x1 - g.x0, g.y1 - g.y0}, {g.u0, g.v0, g.u1, g.v1}, g.color, 1.0f);
}

// Adds an object, then its children, so children paint over their parent. An inactive object hides
// its whole subtree. The greyed flag is passed by value: a disabled button greys everything below
// it but not its siblings.
void UiRenderer::AddObject(const engine::GameObject& go, bool greyed, const engine::Canvas* canvas) {
    if (!go.activeInHierarchy()) return;
    if (auto* nested = go.GetComponent<engine::Canvas>(); nested && nested != canvas) return;  // drawn in its own turn
    auto* rt = go.GetComponent<engine::RectTransform>();
    auto* button = go.GetComponent<engine::Button>();
    if (button && button->isActiveAndEnabled() && !button->interactable) greyed = true;
    if (rt) {
        Rect rect = rt->GetScreenRect();
        rect.x += offset_.x;
        rect.y += offset_.y;
        // Marks where this object's own vertices begin, so the turn below leaves earlier ones
        // alone.
        const size_t first = vertices_.size();
        for (auto* g : go.GetComponents<engine::Graphic>()) {
            if (!g->isActiveAndEnabled()) continue;
            Color c = g->color;
            if (greyed) c = Greyed(c);
            else if (button && button->IsInteractable() && dynamic_cast<engine::Image*>(g)) {
                // Hover and press tint only images on the button's own object; a pressed button
                // stays dark even while the pointer is over it.
                const engine::Vector3 m = engine::Input::mousePosition();
                if (button->pressed()) c = Scaled(c, 0.78f);
                else if (rect.Contains({m.x, m.y})) c = Scaled(c, 1.12f);
            }
            if (auto* image = dynamic_cast<engine::Image*>(g)) AddImage(*image, rect, c);
            else if (auto* text = dynamic_cast<engine::Text*>(g)) AddText(*text, rect, c);
        }
        // Overlay images turn about the screen normal around their pivot, like the guidance
        // arrow; widgets hanging in the world keep facing the screen.
        const float turn = canvas ? go.transform().eulerAngles().z : 0.0f;
        // An angle just under 360 is as good as no turn, so both ends of the range skip the
        // rotation.
        if (std::fabs(turn) > 1e-3f && std::fabs(turn - 360.0f) > 1e-3f) {
            const float a = turn * kPi / 180.0f, cs = std::cos(a), sn = std::sin(a);
            const float px = rect.x + rect.width * rt->pivot.x, py = rect.y + rect.height * rt->pivot.y;
            for (size_t i = first; i < vertices_.size(); ++i) {
                // Rotates anticlockwise about the pivot: at 90 degrees a vertex 10 to the right of
                // it ends up 10 above. Children are added later and are not moved by this.
                const float dx = vertices_[i].x - px, dy = vertices_[i].y - py;
                vertices_[i].x = px + dx * cs - dy * sn;
                vertices_[i].y = py + dx * sn + dy * cs;
            }
        }
    }
    for (engine::Transform* child : go.transform().children()) AddObject(child->gameObject(), greyed, canvas);
    // A joystick whose base or knob has no graphic of its own still shows where they are.
    if (auto* stick = go.GetComponent<engine::Joystick>(); stick && stick->isActiveAndEnabled()) {
        const float alphas[2] = {0.28f, 0.65f};
        engine::RectTransform* parts[2] = {stick->background.get(), stick->handle.get()};
        for (int i = 0; i < 2; ++i) {
            engine::RectTransform* part = parts[i];
            // A part with a graphic of its own is left to the normal walk; drawing a circle too
            // would cover it.
            if (!part || !part->gameObject().activeInHierarchy() || part->GetComponent<engine::Graphic>()) continue;
            Quad(part->GetScreenRect(), IconAtlas::UV(EIcon::Circle), {1, 1, 1, alphas[i]}, 0.0f);
        }
    }
}

void UiRenderer::AddCanvas(const engine::Canvas& canvas) { AddObject(canvas.gameObject(), false, &canvas); }

std::vector<engine::RectTransform*> UiRenderer::WorldWidgets() {
    // Widget trees outside every canvas hang in the world, like a vehicle's gauge.
    std::vector<engine::RectTransform*> roots;
    // Only topmost rectangles are listed, since AddObject reaches the nested ones and listing them
    // too would draw them twice.
    for (engine::RectTransform* rt : engine::World::current().FindObjectsOfType<engine::RectTransform>())
        if (!rt->parentRect() && !rt->GetComponentInParent<engine::Canvas>()) roots.push_back(rt);
    return roots;
}

void UiRenderer::AddWorldWidget(const engine::RectTransform& root, const engine::Camera& camera) {
    // Laid out as if on the screen, then moved so the root's pivot sits where its object
    // projects; nothing is drawn for an object behind the camera.
    const engine::Vector3 at = camera.WorldToScreenPoint(root.transform().position());
    if (at.z <= 0.0f) return;
    const engine::Vector2 pivot = root.screenPosition();
    // If the pivot is laid out at (100, 50) and the object projects to (400, 300), the whole tree
    // shifts by (300, 250).
    offset_ = {at.x - pivot.x, at.y - pivot.y};
    AddObject(root.gameObject(), false, nullptr);
    // Must be reset, because AddObject applies the offset to canvases as well.
    offset_ = {0.0f, 0.0f};
}

void UiRenderer::Build() {
    vertices_.clear();
    std::vector<engine::Canvas*> canvases;
    for (engine::Canvas* c : engine::World::current().FindObjectsOfType<engine::Canvas>())
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order in which the world returned them.
    std::stable_sort(canvases.begin(), canvases.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    // Pack every code point first, so the glyph corners used below are final.
    const engine::Camera* camera = engine::Camera::main();
    // With no main camera the list stays empty, which is what makes dereferencing camera below
    // valid.
    const std::vector<engine::RectTransform*> widgets = camera ? WorldWidgets() : std::vector<engine::RectTransform*>{};
    for (engine::Canvas* c : canvases)
        for (engine::Text* t : c->GetComponentsInChildren<engine::Text>()) font_.atlas.Require(engine::UiLanguage::Shown(t->text));
    for (engine::RectTransform* w : widgets)
        for (engine::Text* t : w->GetComponentsInChildren<engine::Text>()) font_.atlas.Require(engine::UiLanguage::Shown(t->text));
    // World widgets first: the overlay stays on top of them.
    for (engine::RectTransform* w : widgets) AddWorldWidget(*w, *camera);
    for (engine::Canvas* c : canvases) AddCanvas(*c);
}

bool UiRenderer::Draw(int width, int height, std::string& error) {
    // A frame without UI succeeds before the program or the icons are ever built.
    if (vertices_.empty()) return true;
    if (!program_.Ready(error)) return false;
    if (!iconsUploaded_) {
        // The atlas is needed only for the upload, so it is a local, made once on the first frame
        // with UI.
        const IconAtlas icons;
        iconTexture_.Upload(icons.pixels().data(), IconAtlas::kSize, IconAtlas::kSize, true);
        iconsUploaded_ = true;
    }
    font_.Sync();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a half-transparent quad
    // over alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(program_.Uniform("uIcons"), 0);
    glUniform1i(program_.Uniform("uGlyphs"), 1);
    iconTexture_.Bind(0);
    font_.texture.Bind(1);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)), vertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    // Blending is switched off again but depth testing is not restored, so a later pass that needs
    // it must enable it.
    glDisable(GL_BLEND);
    return true;
}

}  // namespace app
