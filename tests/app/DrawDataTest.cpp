/*
 * Checks the data prepared for drawing without opening a window or using a GPU: icon coverage,
 * generated meshes, UI triangles and key mapping. Mesh tests measure the vertices and indices
 * themselves, with Inspect gathering extents, normals and winding for the shape cases. UI tests
 * build triangles in a UiRenderer and compare their area or bounds in pixels with values worked
 * out from the layout.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/input/SdlInput.h"
#include "app/render/GlFont.h"
#include "app/render/IconAtlas.h"
#include "app/render/PrimitiveMeshes.h"
#include "app/render/UiRenderer.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace app {
namespace {

// The names mix upper and lower case, underscores and joined words, and the empty name must give
// the plain Solid icon.
TEST(IconAtlas, SpriteNamesPickIcons) {
    struct Case {
        const char* name;
        EIcon icon;
    } cases[] = {{"", EIcon::Solid},           {"icon_coin", EIcon::Coin},    {"Money", EIcon::Coin},
                 {"oil_barrel", EIcon::Barrel}, {"bolt", EIcon::Bolt},         {"FuelDrop", EIcon::Drop},
                 {"upgrade", EIcon::Wrench},    {"staff", EIcon::Person},      {"star_gold", EIcon::Star},
                 {"arrow_up", EIcon::Arrow},    {"btn_close", EIcon::RoundedSquare}};
    for (const Case& c : cases) EXPECT_EQ(IconAtlas::IconFor(c.name), c.icon) << c.name;
}

TEST(IconAtlas, IconsAreDrawnInsideTheirCells) {
    IconAtlas atlas;
    const int mid = IconAtlas::kCell / 2, edge = 1;
    // Starts at 1 because the clear-corner check cannot hold for a fully covered cell; Solid is
    // checked apart below.
    for (int i = 1; i < static_cast<int>(EIcon::Count); ++i) {
        const auto icon = static_cast<EIcon>(i);
        int covered = 0;
        for (int y = 0; y < IconAtlas::kCell; ++y)
            for (int x = 0; x < IconAtlas::kCell; ++x) covered += atlas.CoverageAt(icon, x, y) > 128;
        // More than an eighth of the cell must be over half covered, which catches an icon left
        // blank or drawn as a faint trace.
        EXPECT_GT(covered, IconAtlas::kCell * IconAtlas::kCell / 8) << i;  // something is drawn
        EXPECT_EQ(atlas.CoverageAt(icon, edge, edge), 0) << i;            // the corner stays clear
    }
    EXPECT_EQ(atlas.CoverageAt(EIcon::Solid, mid, mid), 255);
    EXPECT_EQ(atlas.CoverageAt(EIcon::Coin, mid, mid + 10), 255);  // the raised bar
}

TEST(PrimitiveMeshes, FillTheUnitShapesWithUnitNormals) {
    using engine::EPrimitiveMesh;
    // The six kinds are reached by their numeric values, so a new kind placed after them needs a
    // higher bound here.
    for (int i = 0; i < 6; ++i) {
        const auto kind = static_cast<EPrimitiveMesh>(i);
        const MeshData m = BuildPrimitive(kind);
        ASSERT_GT(m.indices.size(), 0u) << i;
        // Indices come in threes, one triple per triangle.
        ASSERT_EQ(m.indices.size() % 3, 0u);
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (size_t v = 0; v < m.vertexCount(); ++v) {
            // A vertex is six floats: the position in p[0] to p[2] and the normal in p[3] to p[5].
            const float* p = &m.vertices[v * 6];
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
            EXPECT_NEAR(std::sqrt(p[3] * p[3] + p[4] * p[4] + p[5] * p[5]), 1.0f, 1e-4f) << i;
        }
        for (uint32_t idx : m.indices) ASSERT_LT(idx, m.vertexCount());
        // The plane is flat at y = 0, while the other shapes reach half a unit up and down.
        const float wantY = kind == EPrimitiveMesh::Plane ? 0.0f : 0.5f;
        EXPECT_NEAR(hi[1], wantY, 1e-4f) << i;
        EXPECT_NEAR(lo[1], -wantY, 1e-4f) << i;
        EXPECT_NEAR(hi[0], 0.5f, 1e-4f) << i;
        // Looser than the other axes because a round shape made of flat sides need not have a
        // corner exactly on the z axis.
        EXPECT_NEAR(lo[2], -0.5f, 0.02f) << i;
    }
}

// Every triangle's corners with its area-weighted normal, and the mesh's extent.
struct MeshFacts {
    // The bounds start inside out, so the first vertex sets both ends.
    float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
    float upArea = 0;      // area of triangles whose geometric normal points up
    int badNormals = 0;    // vertex normals not of unit length
    int backwards = 0;     // triangles wound against their vertex normals
    int unflat = 0;        // vertex normals off their triangle's face normal
};
// Goes over the vertices for extent and normal length, then over the triangles, comparing the
// direction given by their winding with the stored normals.
MeshFacts Inspect(const MeshData& m) {
    MeshFacts f;
    for (size_t v = 0; v < m.vertexCount(); ++v) {
        const float* p = &m.vertices[v * 6];
        for (int k = 0; k < 3; ++k) f.lo[k] = std::min(f.lo[k], p[k]), f.hi[k] = std::max(f.hi[k], p[k]);
        f.badNormals += std::fabs(std::sqrt(p[3] * p[3] + p[4] * p[4] + p[5] * p[5]) - 1.0f) > 1e-3f;
    }
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const float* a = &m.vertices[m.indices[t] * 6];
        const float* b = &m.vertices[m.indices[t + 1] * 6];
        const float* c = &m.vertices[m.indices[t + 2] * 6];
        const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, w[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product of two edges points out of the face for the expected winding, and its
        // length is twice the triangle's area.
        const float n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        const float len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // A triangle with almost no area has no dependable direction, and dividing by its length
        // would spoil the sums.
        if (len < 1e-7f) continue;
        float facing = 0, worst = 1;
        for (const float* p : {a, b, c}) {
            // With both vectors at unit length this is the cosine of the angle between face and
            // vertex normal: 1 when they agree, negative when they oppose.
            const float d = (n[0] * p[3] + n[1] * p[4] + n[2] * p[5]) / len;
            facing += d;
            worst = std::min(worst, d);
        }
        // Judged on the sum over three corners, so one steeply tilted smooth normal does not make
        // a triangle count as backwards.
        f.backwards += facing < 0;
        // A cosine of 0.999 allows about 2.6 degrees, so one smoothed corner is enough to count
        // the triangle.
        f.unflat += worst < 0.999f;
        // Half the cross product's length is the area; the same 2.6 degrees decide what counts as
        // facing up.
        if (n[1] / len > 0.999f) f.upArea += len * 0.5f;
    }
    return f;
}

TEST(PrimitiveMeshes, ShapesStayInTheUnitCubeFacingOut) {
    using engine::EPrimitiveMesh;
    using engine::Vector2;
    struct Case {
        const char* name;
        ShapeSpec spec;
        float wantUpArea;  // of the flat top, < 0: not checked
    };
    auto spec = [](EPrimitiveMesh mesh, int segments = 0, bool flat = false) {
        ShapeSpec s;
        s.mesh = mesh, s.segments = segments, s.flat = flat;
        return s;
    };
    // The copy is made before the bevel is set below, so stretched keeps the default bevel.
    ShapeSpec rounded = spec(EPrimitiveMesh::RoundedBox), stretched = rounded;
    rounded.bevel = 0.25f;
    stretched.aspect[0] = 4;  // four times as wide as high and deep: a narrower rim along x
    ShapeSpec tank = spec(EPrimitiveMesh::Lathe, 12);
    // Pairs of radius and height from bottom to top; the widest radius and the end heights touch
    // the unit cube, as the extent check needs.
    tank.profile = {{0.4f, -0.5f}, {0.5f, -0.4f}, {0.5f, 0.4f}, {0.0f, 0.5f}};
    ShapeSpec ell = spec(EPrimitiveMesh::Extrusion, 0, true);  // concave, listed clockwise
    ell.outline = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, -0.5f}};
    // The expected tops follow from the rims. A bevel of 0.25 on each side leaves 0.5 * 0.5 =
    // 0.25. The stretched box loses 0.075 along x and 0.3 along z, leaving 0.925 * 0.7 = 0.6475.
    // The ell is a unit square without one quarter, 0.75.
    const Case cases[] = {
        {"cylinder 8", spec(EPrimitiveMesh::Cylinder, 8), -1},
        {"flat sphere 10", spec(EPrimitiveMesh::Sphere, 10, true), -1},
        {"capsule 6", spec(EPrimitiveMesh::Capsule, 6), -1},
        {"rounded box", rounded, 0.25f},
        {"stretched rounded box", stretched, (1 - 2 * 0.15f / 4) * (1 - 0.3f)},
        {"lathe", tank, -1},
        {"ell extrusion", ell, 0.75f},
    };
    for (const Case& c : cases) {
        const MeshData m = BuildShape(c.spec);
        ASSERT_FALSE(m.indices.empty()) << c.name;
        // Checked before Inspect, which uses the indices to reach into the vertices without a
        // check of its own.
        for (uint32_t idx : m.indices) ASSERT_LT(idx, m.vertexCount()) << c.name;
        const MeshFacts f = Inspect(m);
        for (int k = 0; k < 3; ++k) {
            // Six sides with a corner on the x axis reach only 0.5 * sin 60° = 0.433 along z,
            // 0.067 short and just within the slack.
            const float slack = k == 2 ? 0.07f : 1e-4f;  // few sides round off the z extent
            EXPECT_NEAR(f.hi[k], 0.5f, slack) << c.name << " axis " << k;
            EXPECT_NEAR(f.lo[k], -0.5f, slack) << c.name << " axis " << k;
        }
        EXPECT_EQ(f.badNormals, 0) << c.name;
        EXPECT_EQ(f.backwards, 0) << c.name;
        // Only flat shapes must repeat the face normal at each corner; smooth ones tilt theirs on
        // purpose.
        if (c.spec.flat) EXPECT_EQ(f.unflat, 0) << c.name;
        if (c.wantUpArea >= 0) EXPECT_NEAR(f.upArea, c.wantUpArea, 0.01f) << c.name;
    }
}

TEST(PrimitiveMeshes, BrokenOutlinesStillDrawAndSegmentsAreBounded) {
    ShapeSpec line;
    line.mesh = engine::EPrimitiveMesh::Extrusion;
    line.outline = {{-0.5f, 0}, {0.5f, 0}, {0, 0}};  // no area
    // An outline without area must give as many indices as the plain box, so the object still
    // shows up.
    EXPECT_EQ(BuildShape(line).indices.size(), BuildPrimitive(engine::EPrimitiveMesh::Box).indices.size());
    ShapeSpec coarse, fine;
    coarse.mesh = fine.mesh = engine::EPrimitiveMesh::Cylinder;
    coarse.segments = 1;
    // Brought down to 64 sides: 64 * 4 triangles * 3 indices = 768.
    fine.segments = 100000;
    EXPECT_EQ(BuildShape(coarse).indices.size(), 3u * 3 * 4);  // three sides: 2 per side, 1 per cap
    EXPECT_EQ(BuildShape(fine).indices.size(), 64u * 3 * 4);
}

TEST(PrimitiveMeshes, SpecsThatDrawAlikeShareAHash) {
    engine::Renderer r;
    r.mesh = engine::EPrimitiveMesh::RoundedBox;
    // The first two share the proportions 2:1:1 and differ only in size; the third stretches
    // another axis.
    const float wide[3] = {2, 1, 1}, wider[3] = {4, 2, 2}, tall[3] = {1, 2, 1};
    // A uniform bounce keeps the mesh; a different shape of box does not.
    EXPECT_EQ(ShapeSpec::Of(r, wide).Hash(), ShapeSpec::Of(r, wider).Hash());
    EXPECT_NE(ShapeSpec::Of(r, wide).Hash(), ShapeSpec::Of(r, tall).Hash());
    r.mesh = engine::EPrimitiveMesh::Lathe;
    r.profile.points = {{0.5f, -0.5f}, {0.2f, 0.5f}};
    const uint64_t before = ShapeSpec::Of(r, wide).Hash();
    EXPECT_EQ(before, ShapeSpec::Of(r, tall).Hash());  // only boxes care about scale
    // Moving a single profile point must change the hash, or two different lathes would share one
    // mesh.
    r.profile.points[1].x = 0.3f;
    EXPECT_NE(before, ShapeSpec::Of(r, wide).Hash());
}

// Area covered by the UI triangles, in pixels.
float Area(const std::vector<UiVertex>& v) {
    float area = 0;
    // Three vertices in a row form a triangle. The absolute value makes winding irrelevant, and
    // overlapping triangles would be counted twice.
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        area += std::fabs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) - (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) * 0.5f;
    return area;
}

TEST(UiRenderer, FilledImagesCoverTheirFillAmount) {
    GlFont font;  // no GPU needed to build geometry
    UiRenderer ui(font);
    engine::Image image;
    image.type = engine::ImageType::Filled;
    // 200 by 100 pixels, hence the full area of 20000 used below.
    const engine::Rect rect{10, 20, 200, 100};
    struct Case {
        engine::FillMethod method;
        int origin;
        float fill;
    } cases[] = {{engine::FillMethod::Horizontal, 0, 0.3f}, {engine::FillMethod::Horizontal, 1, 0.3f},
                 {engine::FillMethod::Vertical, 0, 0.5f},   {engine::FillMethod::Radial360, 0, 0.25f},
                 {engine::FillMethod::Radial360, 2, 0.8f},  {engine::FillMethod::Radial90, 0, 0.5f},
                 {engine::FillMethod::Radial180, 1, 0.5f}};
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillAmount = c.fill;
        // A new renderer for each case, so the measured area holds no triangles from the cases
        // before.
        UiRenderer fresh(font);
        fresh.AddImage(image, rect, engine::Color::white);
        // Radial sweeps cut a square by angle, not by area, except where symmetric; allow slack.
        const float tolerance = c.method == engine::FillMethod::Horizontal || c.method == engine::FillMethod::Vertical ? 0.5f : 0.07f * 20000.0f;
        // A horizontal fill of 0.3 must cover 6000 pixels to within half a pixel; radial fills may
        // be off by 1400.
        EXPECT_NEAR(Area(fresh.vertices()), c.fill * 20000.0f, tolerance) << static_cast<int>(c.method) << " " << c.origin;
        for (const UiVertex& v : fresh.vertices()) {
            EXPECT_GE(v.x, rect.x - 0.01f);
            EXPECT_LE(v.x, rect.x + rect.width + 0.01f);
        }
    }
    // Horizontal from the right keeps the right-hand part.
    image.fillMethod = engine::FillMethod::Horizontal;
    // Origin 1 fills from the right, so the left edge lies at 10 + 0.7 * 200 = 150.
    image.fillOrigin = 1;
    image.fillAmount = 0.3f;
    ui.AddImage(image, rect, engine::Color::white);
    for (const UiVertex& v : ui.vertices()) EXPECT_GE(v.x, rect.x + 0.7f * rect.width - 0.01f);
}

TEST(UiRenderer, WidgetsOutsideEveryCanvasAreDrawnAtTheirObjectsScreenPoint) {
    // Puts the screen back to its default size, because the expected pixels below depend on it.
    engine::Screen::Reset();  // 1280 x 720
    engine::World world;
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>()->isMain = true;  // looks down +z
    auto widget = [](const char* name, engine::Vector3 at, engine::GameObject* parent = nullptr) {
        engine::GameObject* go = engine::GameObject::Create(name);
        if (parent) go->transform().SetParent(&parent->transform(), false);
        // Set after parenting, so that the given point is the final position whatever the parent's
        // transform is.
        go->transform().SetPosition(at);
        go->AddComponent<engine::RectTransform>()->sizeDelta = {40, 20};
        go->AddComponent<engine::Image>();
        return go;
    };
    widget("Ahead", {0, 0, 10});
    widget("Behind", {0, 0, -10});
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    widget("On the overlay", {0, 0, 10}, canvas)->GetComponent<engine::RectTransform>()->anchoredPosition = {300, 0};

    GlFont font;
    UiRenderer ui(font);
    ui.Build();
    // Each drawn image is two triangles, six vertices, so two visible widgets give 12.
    ASSERT_EQ(ui.vertices().size(), 12u) << "the world widget ahead and the overlay's, nothing behind";
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    // The first six vertices belong to the widget ahead. It lies on the camera's axis and so lands
    // at the screen centre (640, 360); its 40 by 20 size gives x from 620 to 660 and y from 350 to
    // 370.
    for (size_t i = 0; i < 6; ++i) {
        const UiVertex& v = ui.vertices()[i];
        lo[0] = std::min(lo[0], v.x), lo[1] = std::min(lo[1], v.y), hi[0] = std::max(hi[0], v.x), hi[1] = std::max(hi[1], v.y);
    }
    EXPECT_NEAR(lo[0], 620, 0.01f);
    EXPECT_NEAR(hi[0], 660, 0.01f);
    EXPECT_NEAR(lo[1], 350, 0.01f);
    EXPECT_NEAR(hi[1], 370, 0.01f);
    // The overlay's vertices come second. Its centre is 300 right of the middle and its half width
    // 20, so its left edge is at 920.
    EXPECT_NEAR(ui.vertices()[6].x, 640 + 300 - 20, 0.01f) << "the overlay keeps its own layout";
}

TEST(UiRenderer, OverlayImagesTurnAboutTheirPivot) {
    engine::Screen::Reset();
    engine::World world;
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::RectTransform>();
    engine::GameObject* bar = engine::GameObject::Create("Bar");
    bar->transform().SetParent(&canvas->transform(), false);
    bar->AddComponent<engine::RectTransform>()->sizeDelta = {80, 20};
    bar->AddComponent<engine::Image>();
    // A quarter turn about z swaps the extents, 80 by 20 becoming 20 by 80.
    bar->transform().SetLocalEulerAngles({0, 0, 90});

    GlFont font;
    UiRenderer ui(font);
    ui.Build();
    ASSERT_EQ(ui.vertices().size(), 6u);
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (const UiVertex& v : ui.vertices())
        lo[0] = std::min(lo[0], v.x), lo[1] = std::min(lo[1], v.y), hi[0] = std::max(hi[0], v.x), hi[1] = std::max(hi[1], v.y);
    // A wide bar turned a quarter stands upright around the screen centre.
    EXPECT_NEAR(hi[0] - lo[0], 20, 0.01f);
    EXPECT_NEAR(hi[1] - lo[1], 80, 0.01f);
    // The centre must not move, which holds only if the turn is made about the pivot in the bar's
    // middle and not about a corner.
    EXPECT_NEAR((lo[0] + hi[0]) * 0.5f, 640, 0.01f);
    EXPECT_NEAR((lo[1] + hi[1]) * 0.5f, 360, 0.01f);
}

TEST(SdlInput, KeysMapToKeyCodes) {
    using engine::KeyCode;
    // The letter and digit cases take both ends of their ranges, which would show a shifted
    // mapping. The back key shares Escape, and a key without a counterpart gives None.
    struct Case {
        SDL_Scancode sdl;
        KeyCode key;
    } cases[] = {{SDL_SCANCODE_A, KeyCode::A},           {SDL_SCANCODE_Z, KeyCode::Z},
                 {SDL_SCANCODE_0, KeyCode::Alpha0},      {SDL_SCANCODE_9, KeyCode::Alpha9},
                 {SDL_SCANCODE_ESCAPE, KeyCode::Escape}, {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
                 {SDL_SCANCODE_F12, KeyCode::F12},       {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
                 {SDL_SCANCODE_SPACE, KeyCode::Space},   {SDL_SCANCODE_CAPSLOCK, KeyCode::None}};
    for (const Case& c : cases) EXPECT_EQ(SdlInput::KeyFor(c.sdl), c.key) << SDL_GetScancodeName(c.sdl);
}

}  // namespace
}  // namespace app
