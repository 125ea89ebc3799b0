/*
 * Checks when a renderer counts as visible and which renderers and particle systems get any work
 * at all. Tests place boxes in front of a camera, change something, call Frame and read
 * isVisible(), since the verdict is renewed during a world step. Hiding is the exception and takes
 * effect at once. The later tests turn off the static flag judgeEveryRenderer, which limits the
 * work to watched renderers, and a small guard object turns it on again at the end of the test.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSystem.h"
#include "RenderTestSupport.h"

using namespace engine;

namespace {

class VisibilityTest : public test::RenderFixture {
protected:
    Renderer* MakeBox(Vector3 position, Vector3 scale = Vector3::one) {
        GameObject* go = GameObject::Create("box");
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(scale);
        return go->AddComponent<Renderer>();
    }
    void Frame() { world.Step(1.0f / 60.0f); }
};

TEST_F(VisibilityTest, FlipsAsTheObjectLeavesAndReentersTheView) {
    MakeCamera();
    Renderer* r = MakeBox({0, 0, 10});
    EXPECT_FALSE(r->isVisible());  // nothing judged before the first frame
    Frame();
    EXPECT_TRUE(r->isVisible());

    struct Case {
        Vector3 position;
        bool visible;
        const char* why;
    } cases[] = {
        {{0, 0, -10}, false, "behind"},
        {{40, 0, 10}, false, "far to the right"},
        {{0, 0, 1200}, false, "beyond the far plane"},
        {{0, 0, 0.1f}, true, "straddling the near plane"},
        {{11, 0, 10}, true, "straddling the right edge"},
        {{0, 0, 10}, true, "back in front"},
    };
    // The box is one unit wide, so what counts is its extent and not its centre. At z 0.1 it
    // reaches from -0.4 to 0.6, across the near plane, and at x 11 from 10.5 to 11.5, with only
    // its left part in view.
    for (const Case& c : cases) {
        r->transform().SetPosition(c.position);
        Frame();
        EXPECT_EQ(r->isVisible(), c.visible) << c.why;
    }
}

TEST_F(VisibilityTest, ALargeObjectWhoseCentreIsOffScreenIsStillSeen) {
    MakeCamera();
    // The wall covers x from 5 to 55, so it reaches into the view although its centre at 30 lies
    // outside. A test of the centre alone would lose it.
    Renderer* wall = MakeBox({30, 0, 10}, {50, 1, 1});
    Frame();
    EXPECT_TRUE(wall->isVisible());
}

TEST_F(VisibilityTest, DisablingOrDeactivatingHidesAtOnce) {
    MakeCamera();
    Renderer* r = MakeBox({0, 0, 10});
    Frame();
    ASSERT_TRUE(r->isVisible());

    // The first check has no frame before it, and the one after the frame makes sure that the pass
    // doesn't bring a disabled renderer back. Showing it again does take a frame.
    r->SetEnabled(false);
    EXPECT_FALSE(r->isVisible());
    Frame();
    EXPECT_FALSE(r->isVisible());
    r->SetEnabled(true);
    Frame();
    EXPECT_TRUE(r->isVisible());

    r->gameObject().SetActive(false);
    EXPECT_FALSE(r->isVisible());
    r->gameObject().SetActive(true);
    Frame();
    EXPECT_TRUE(r->isVisible());
}

TEST_F(VisibilityTest, NeedsAnEnabledCameraThatSeesTheLayer) {
    Camera* cam = MakeCamera();
    Renderer* r = MakeBox({0, 0, 10});
    r->gameObject().layer = 5;

    // Clears bit 5 alone, so the camera sees every layer but the box's. The -1 further down has
    // all bits set and lets the layer in again.
    cam->cullingMask = ~(1 << 5);
    Frame();
    EXPECT_FALSE(r->isVisible());

    cam->cullingMask = -1;
    cam->SetEnabled(false);
    Frame();
    EXPECT_FALSE(r->isVisible());

    // Any camera counts, not only the main one.
    MakeCamera({0, 0, 20}, {0, 180, 0}, "rear");
    // The rear camera stands at z 20 and is turned by 180 degrees, so the box at z 10 is 10 units
    // in front of it. The first camera is still disabled and must not claim the box.
    Frame();
    EXPECT_TRUE(r->isVisible());
    EXPECT_FALSE(r->IsVisibleFrom(*cam));
}

TEST_F(VisibilityTest, BoundsFollowParentScaleAndRotation) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetLocalScale({2, 1, 1});
    parent->transform().SetEulerAngles({0, 90, 0});
    Renderer* child = MakeBox(Vector3::zero, {1, 1, 3});
    // With false the child keeps its local values and does not hold its world place, so the
    // parent's scale and turn act on it.
    child->transform().SetParent(&parent->transform(), false);
    child->transform().SetLocalPosition({0, 0, 1});

    // Local z (3 long) turns onto world x; the parent's x stretch (2) turns onto world z.
    const Bounds b = child->bounds();
    // The local offset of 1 along z turns onto x, giving 1 + 1 = 2 for the centre. The half sizes
    // are 3 / 2 = 1.5 along x, 1 / 2 along y and 2 * 1 / 2 = 1 along z.
    EXPECT_EQ(b.center, Vector3(2, 2, 3));
    EXPECT_EQ(b.extents, Vector3(1.5f, 0.5f, 1.0f));

    child->mesh = EPrimitiveMesh::Plane;
    EXPECT_NEAR(child->bounds().extents.y, 0.0f, 1e-6f);
}

TEST_F(VisibilityTest, DestroyedRenderersLeaveTheSystem) {
    MakeCamera();
    Renderer* a = MakeBox({0, 0, 10});
    Renderer* b = MakeBox({1, 0, 10});
    Renderer* c = MakeBox({2, 0, 10});
    Frame();
    // One object goes by the deferred way and one by the immediate way, from the front and the
    // back of the creation order. The frames in between would trip over an entry left behind.
    Object::Destroy(&a->gameObject());
    Frame();
    Object::DestroyImmediate(&c->gameObject());
    Frame();
    const auto& list = RenderSystem::Get().renderers();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], b);
    EXPECT_TRUE(b->isVisible());
}

// Without a window only watched renderers are judged; they must follow enabling, disabling
// and destruction exactly as the full pass does.
TEST_F(VisibilityTest, WithoutAWindowOnlyWatchedRenderersAreJudged) {
    // The flag is static and would reach later tests, so a destructor restores it however the test
    // ends.
    struct Restore {
        ~Restore() { RenderSystem::judgeEveryRenderer = true; }
    } restore;
    RenderSystem::judgeEveryRenderer = false;
    MakeCamera();
    Renderer* watched = MakeBox({0, 0, 10});
    Renderer* other = MakeBox({1, 0, 10});
    Renderer* late = MakeBox({2, 0, 10});
    watched->WatchVisibility();
    Frame();
    EXPECT_TRUE(watched->isVisible());
    EXPECT_FALSE(other->isVisible());

    watched->transform().SetPosition({0, 0, -10});
    late->SetEnabled(false);
    late->WatchVisibility();  // while disabled: judged once enabled again
    Frame();
    EXPECT_FALSE(watched->isVisible());
    late->SetEnabled(true);
    watched->transform().SetPosition({0, 0, 10});
    Frame();
    EXPECT_TRUE(late->isVisible());
    EXPECT_TRUE(watched->isVisible());

    // Off and on again with no frame between must not lose the watch, and the watched renderer
    // destroyed next must be gone before the following pass.
    watched->gameObject().SetActive(false);
    watched->gameObject().SetActive(true);
    Object::DestroyImmediate(&late->gameObject());
    Frame();
    EXPECT_TRUE(watched->isVisible());
    EXPECT_FALSE(other->isVisible());
}

// Without a window a particle system runs only while a watched renderer draws it, and then
// exactly as it would with one; it follows the watch as renderers come and go.
TEST_F(VisibilityTest, WithoutAWindowOnlyWatchedParticlesAreSimulated) {
    struct Restore {
        ~Restore() { RenderSystem::judgeEveryRenderer = true; }
    } restore;
    MakeCamera();
    auto make = [&](const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition({0, 0, 10});
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->useAutoRandomSeed = false;  // the same particles from each
        ps->startLifetime = 0.5f;
        // The object was active when the component was added, so emission may have begun before
        // the seed was set. Clearing and playing again gives all three the same start.
        ps->Stop(true);
        ps->Play();  // again, from the fixed seed
        return ps;
    };
    ParticleSystem* windowed = make("windowed");
    ParticleSystem* watched = make("watched");
    ParticleSystem* unseen = make("unseen");
    ParticleSystemRenderer* renderer = watched->gameObject().AddComponent<ParticleSystemRenderer>();
    renderer->WatchVisibility();
    unseen->gameObject().AddComponent<ParticleSystemRenderer>();
    auto same = [](const ParticleSystem& x, const ParticleSystem& y) {
        if (x.particleCount() != y.particleCount() || x.time() != y.time()) return false;
        for (size_t i = 0; i < x.particles().size(); ++i)
            if (x.particles()[i].position.x != y.particles()[i].position.x ||
                x.particles()[i].position.z != y.particles()[i].position.z || x.particles()[i].age != y.particles()[i].age)
                return false;
        return true;
    };
    const float unseenTime = unseen->time();
    for (int frame = 0; frame < 40; ++frame) {
        // The windowed twin is stepped with the full pass, the others without a window.
        RenderSystem::judgeEveryRenderer = false;
        // The twin has no renderer, so this step leaves it alone while the flag is off, and
        // Simulate then moves it by the same time. With the flag on it would advance twice. Forty
        // frames are 0.67 seconds, longer than the lifetime, so deaths are compared too.
        world.Step(1.0f / 60.0f);
        RenderSystem::judgeEveryRenderer = true;
        windowed->Simulate(1.0f / 60.0f);
        ASSERT_TRUE(same(*watched, *windowed)) << "frame " << frame;
    }
    EXPECT_GT(watched->particleCount(), 0);
    EXPECT_TRUE(renderer->isVisible());
    EXPECT_EQ(unseen->time(), unseenTime) << "nothing draws it, so it does not run";

    RenderSystem::judgeEveryRenderer = false;
    renderer->SetEnabled(false);
    const float stopped = watched->time();
    world.RunFrames(5);
    EXPECT_EQ(watched->time(), stopped) << "its renderer is off";
    renderer->SetEnabled(true);
    world.RunFrames(5);
    EXPECT_GT(watched->time(), stopped) << "watched again once enabled";
}

TEST_F(VisibilityTest, ParticleRendererIsSeenOnlyWithLiveParticles) {
    MakeCamera();
    GameObject* go = GameObject::Create("fx");
    go->transform().SetPosition({0, 0, 10});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->startLifetime = 0.5f;
    auto* pr = go->AddComponent<ParticleSystemRenderer>();
    // The system was added to an active object before playOnAwake was turned off, so it may
    // already be running. Switching it off and on leaves it idle for the first check.
    ps->SetEnabled(false);
    ps->SetEnabled(true);  // playOnAwake off: enabling does not play
    Frame();
    EXPECT_FALSE(pr->isVisible());

    ps->Emit(3);
    Frame();
    EXPECT_TRUE(pr->isVisible());
    world.RunSeconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(pr->isVisible());
}

}  // namespace
