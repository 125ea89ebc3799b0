#pragma once
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "app/render/GlProgram.h"
#include "app/render/IconAtlas.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace app {

class GlFont;

// One UI vertex: screen pixels, texture point, colour, and which mask it reads (0 icons,
// 1 glyphs).
struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
    float page;
};

// Builds the overlay of every enabled canvas, lowest sortingOrder first, over the widgets
// that hang in the world outside any canvas (drawn at their object's screen point): images (plain,
// icon sprites, filled), texts with rich-text colours, buttons in their hover, pressed and
// disabled looks, and the joystick's base and knob. The geometry is plain data, so tests
// can inspect it without a GPU; Draw sends it in one call.
class UiRenderer {
public:
    explicit UiRenderer(GlFont& font);

    bool Init(std::string& error);
    // Fills vertices() from the scene as it is now (texts' code points get packed first).
    void Build();
    // False when the UI's shader program cannot be built (the message says why).
    bool Draw(int width, int height, std::string& error);
    const std::vector<UiVertex>& vertices() const { return vertices_; }

    // The quads of an image's visible part (fillAmount cuts Filled images).
    void AddImage(const engine::Image& image, engine::Rect rect, engine::Color color);
    void AddText(const engine::Text& text, engine::Rect rect, engine::Color color);

private:
    void AddCanvas(const engine::Canvas& canvas);
    void AddObject(const engine::GameObject& go, bool greyed, const engine::Canvas* canvas);
    static std::vector<engine::RectTransform*> WorldWidgets();
    void AddWorldWidget(const engine::RectTransform& root, const engine::Camera& camera);
    void Quad(engine::Rect r, IconRect uv, engine::Color c, float page);
    void Triangle(const float (*p)[2], engine::Rect rect, IconRect uv, engine::Color c);
    void SlicedRoundedSquare(engine::Rect r, engine::Color c);
    void Filled(const engine::Image& image, engine::Rect rect, IconRect uv, engine::Color c);

    GlFont& font_;
    GlMaskTexture iconTexture_;
    bool iconsUploaded_ = false;
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<UiVertex> vertices_;
    engine::Vector2 offset_{0.0f, 0.0f};  // moves a world widget to its screen point
};

}  // namespace app
