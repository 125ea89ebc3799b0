/*
 * Checks a camera's mapping between world and screen in both directions, the matrices and frustum
 * built from the same settings, and the choice of the main camera. Expected pixels come from a
 * 1280 by 720 screen with its origin at the bottom left, and the z of a screen point is the depth
 * in world units. Many tests go round a loop, projecting a point and then recovering it by another
 * route, so an error in either half shows up. Screen size is shared state that cameras read when
 * asked, while the set of cameras belongs to the current World.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/render/Screen.h"
#include "RenderTestSupport.h"

using namespace engine;

namespace {

class CameraTest : public test::RenderFixture {};

// Half the view width at depth 10 for the default 60 degree, 16:9 camera.
const float kHalfH10 = Mathf::Tan(30.0f * Mathf::Deg2Rad) * 10.0f;
// The 60 degrees are vertical, so the height comes from the 30 degree half angle, about 5.77, and
// the width follows from the aspect ratio, about 10.26.
const float kHalfW10 = kHalfH10 * 1280.0f / 720.0f;

void ExpectNear(Vector3 actual, Vector3 expected, float tol = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST_F(CameraTest, WorldToScreenPointMapsCentreEdgesAndDepth) {
    Camera* cam = MakeCamera();
    // At depth 20 the view is twice as wide as at depth 10, so kHalfW10 reaches only half-way to
    // the edge: 640 + 320 = 960.
    struct Case {
        Vector3 world;
        Vector3 screen;
    } cases[] = {
        {{0, 0, 10}, {640, 360, 10}},
        {{-kHalfW10 * 0.5f, 0, 10}, {320, 360, 10}},   // left half-way
        {{kHalfW10, 0, 10}, {1280, 360, 10}},          // right edge
        {{0, kHalfH10, 10}, {640, 720, 10}},           // top edge: origin is bottom-left
        {{kHalfW10, 0, 20}, {960, 360, 20}},           // further away, closer to the centre
    };
    for (const Case& c : cases) ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
}

TEST_F(CameraTest, PointsBehindHaveNegativeDepthAndMirrorThroughTheCentre) {
    Camera* cam = MakeCamera();
    // Dividing by a depth of -10 flips the sign of x: a point half-way to the right lands half-way
    // to the left, 640 - 320 = 320.
    const Vector3 s = cam->WorldToScreenPoint({kHalfW10 * 0.5f, 0, -10});
    EXPECT_NEAR(s.z, -10.0f, 1e-4f);
    EXPECT_NEAR(s.x, 320.0f, 1e-2f);
    // On the camera plane itself the result stays finite.
    const Vector3 plane = cam->WorldToScreenPoint({1, 1, 0});
    // The depth here is 0, so a plain perspective divide would give infinity or NaN.
    EXPECT_TRUE(std::isfinite(plane.x) && std::isfinite(plane.y));
}

TEST_F(CameraTest, TopDownCameraFollowsItsRotationAndPosition) {
    // Looking straight down from 10 units up: world +z is screen up, world +x screen right.
    Camera* cam = MakeCamera({5, 10, 0}, {90, 0, 0});
    ExpectNear(cam->WorldToScreenPoint({5, 0, 0}), {640, 360, 10});
    const Vector3 ahead = cam->WorldToScreenPoint({5, 0, 2});
    const Vector3 right = cam->WorldToScreenPoint({7, 0, 0});
    EXPECT_GT(ahead.y, 360.0f);
    EXPECT_NEAR(ahead.x, 640.0f, 1e-2f);
    EXPECT_GT(right.x, 640.0f);
}

TEST_F(CameraTest, ScreenSizeComesFromScreen) {
    Camera* cam = MakeCamera();
    // The resolution changes after the camera is made, so the camera must not keep the old size.
    // With a square screen the half width equals kHalfH10, which puts that point on the right
    // edge.
    Screen::SetResolution(800, 800);
    EXPECT_EQ(cam->pixelWidth(), 800);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
    ExpectNear(cam->WorldToScreenPoint({kHalfH10, 0, 10}), {800, 400, 10});
}

TEST_F(CameraTest, ScreenToWorldPointInvertsProjection) {
    Camera* persp = MakeCamera({1, 8, -6}, {50, 20, 0}, "persp");
    Camera* ortho = MakeCamera({-3, 5, 2}, {90, 0, 0}, "ortho");
    ortho->orthographic = true;
    ortho->orthographicSize = 7.0f;
    for (Camera* cam : {persp, ortho}) {
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{2, 1, 3}, Vector3{-4, 0.5f, -1}}) {
            // The z of the screen point carries the depth, without which a pixel would stand for a
            // whole line of world points.
            const Vector3 screen = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(screen), p, 1e-3f);
        }
    }
}

TEST_F(CameraTest, ProjectionMatricesAgreeWithScreenMapping) {
    // The GL matrices the front end uploads must put points where WorldToScreenPoint says.
    Camera* cam = MakeCamera({2, 9, -7}, {55, -15, 0});
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        // The right-hand matrix applies first: world to camera, then projection.
        const Matrix4x4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix();
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{3, 1, 2}, Vector3{-2, 0, 5}}) {
            const Vector3 ndc = clip.MultiplyPoint(p);
            const Vector3 screen = cam->WorldToScreenPoint(p);
            // Normalised coordinates run from -1 to 1, so 0 maps to pixel 640 and 1 to 1280.
            EXPECT_NEAR((ndc.x * 0.5f + 0.5f) * 1280.0f, screen.x, 0.05f) << "ortho " << ortho;
            EXPECT_NEAR((ndc.y * 0.5f + 0.5f) * 720.0f, screen.y, 0.05f) << "ortho " << ortho;
            EXPECT_GT(screen.z, 0.0f);
            EXPECT_LT(ndc.z, 1.0f);  // in front: inside the depth range
        }
    }
}

TEST_F(CameraTest, ScreenPointToRayRunsThroughThePixel) {
    Camera* cam = MakeCamera({0, 10, 0}, {90, 0, 0});
    const Ray centre = cam->ScreenPointToRay({640, 360, 0});
    ExpectNear(centre.direction, Vector3::down, 1e-4f);
    const Vector3 target{3, 0, -2};
    const Ray r = cam->ScreenPointToRay(cam->WorldToScreenPoint(target));
    // Distance is measured from the ray's own origin, so the check does not depend on where along
    // the line the ray starts. It does need a direction of unit length.
    ExpectNear(r.GetPoint(Vector3::Distance(r.origin, target)), target, 1e-3f);
}

TEST_F(CameraTest, MainPrefersTheMarkedEnabledCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera({}, {}, "first");
    Camera* marked = MakeCamera({}, {}, "marked");
    EXPECT_EQ(Camera::main(), first);
    marked->isMain = true;
    EXPECT_EQ(Camera::main(), marked);
    // A marked camera that is disabled loses its preference, and the choice falls back to the
    // unmarked one.
    marked->SetEnabled(false);
    EXPECT_EQ(Camera::main(), first);
    first->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_TRUE(Camera::allCameras().empty());
}

// frustum() may reuse an earlier result, so every input it depends on is edited at random,
// including the parent's transform and the screen size. The fixed seed makes a failing edit number
// repeatable.
TEST_F(CameraTest, KeptFrustumMatchesAFreshOneThroughRandomEdits) {
    GameObject* rig = GameObject::Create("rig");
    Camera* cam = MakeCamera({0, 20, -5}, {70, 0, 0});
    cam->transform().SetParent(&rig->transform());
    std::mt19937 rng(5);
    auto value = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    for (int i = 0; i < 2000; ++i) {
        switch (rng() % 10) {
            case 0: cam->transform().SetPosition({value(-9, 9), value(5, 30), value(-9, 9)}); break;
            case 1: cam->transform().SetEulerAngles({value(20, 90), value(-180, 180), 0}); break;
            case 2: rig->transform().SetPosition({value(-9, 9), 0, value(-9, 9)}); break;
            case 3: rig->transform().SetEulerAngles({0, value(-180, 180), 0}); break;
            case 4: cam->fieldOfView = value(30, 90); break;
            // The two ranges do not overlap, so the near plane stays in front of the far one.
            case 5: cam->nearClipPlane = value(0.1f, 1); cam->farClipPlane = value(50, 500); break;
            case 6: cam->orthographic = !cam->orthographic; break;
            case 7: cam->orthographicSize = value(2, 20); break;
            case 8: Screen::SetResolution(640 + static_cast<int>(rng() % 1280), 360 + static_cast<int>(rng() % 720)); break;
            default: break;  // asked again unchanged
        }
        const Frustum fresh = Frustum::FromClipMatrix(cam->projectionMatrix() * cam->worldToCameraMatrix());
        // A byte comparison allows no tolerance: the kept frustum must equal the one computed from
        // the current matrices exactly, so even a slightly stale one fails.
        ASSERT_EQ(std::memcmp(&fresh, &cam->frustum(), sizeof fresh), 0) << "edit " << i;
    }
    // The resolution outlives the test, so it is put back for those that follow.
    Screen::Reset();
}

TEST(CameraWorldTest, ANewWorldStartsWithoutTheOldCameras) {
    Debug::SetEcho(false);
    {
        // The inner scope destroys the first world before the second is built. A camera still
        // registered after that would show up as main() below.
        World first;
        GameObject::Create("cam")->AddComponent<Camera>();
        ASSERT_NE(Camera::main(), nullptr);
    }
    World second;
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* fresh = GameObject::Create("cam")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), fresh);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}

}  // namespace
