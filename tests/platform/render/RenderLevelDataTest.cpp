/*
 * Loads scenes from JSON text and checks that the values arrive in the fields of cameras,
 * renderers and particle systems. The text goes through SceneFile::LoadText, which fills a list of
 * root objects on success and a list of messages on failure. The tests then fetch components from
 * the roots by their place in the file. Malformed shape points must make the whole load fail with
 * a message that names the field.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneFile.h"
#include "RenderTestSupport.h"

using namespace engine;

namespace {

class RenderLevelDataTest : public test::RenderFixture {};

TEST_F(RenderLevelDataTest, LevelDataSetsRenderFields) {
    const std::string text = R"({"objects": [
        {"name": "Cam", "position": [0, 12, -8], "rotation": [55, 0, 0], "components": [
            {"type": "Camera", "isMain": true, "fieldOfView": 40, "farClipPlane": 200}]},
        {"name": "Pump", "components": [
            {"type": "Renderer", "mesh": "Cylinder", "sortingOrder": 3, "castShadows": false,
             "material": {"name": "Unlit", "color": [1, 0, 0, 1]}}]},
        {"name": "Stream", "components": [
            {"type": "ParticleSystem", "emissionRate": 25, "simulationSpace": "World", "startColor": [0, 0, 1, 0.5]},
            {"type": "ParticleSystemRenderer", "enabled": false}]}
    ]})";
    Scene* scene = world.CreateScene("Level", "", 1);
    std::vector<GameObject*> roots;
    std::vector<std::string> errors;
    // The message is guarded because a failed load with an empty error list would otherwise index
    // into nothing.
    ASSERT_TRUE(SceneFile::LoadText(text, "level", scene, roots, errors)) << (errors.empty() ? "" : errors[0]);
    // Loading and activating are separate steps; the main camera is looked up only after the roots
    // have been activated.
    SceneFile::Activate(roots);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->isMain);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40.0f);
    EXPECT_FLOAT_EQ(cam->farClipPlane, 200.0f);

    // Roots keep the order of the file, so index 1 is the pump and index 2 the stream.
    auto* r = roots[1]->GetComponent<Renderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->mesh, EPrimitiveMesh::Cylinder);
    EXPECT_EQ(r->sortingOrder, 3);
    EXPECT_FALSE(r->castShadows);
    EXPECT_EQ(r->material.name, "Unlit");
    // The renderer's colour is read through its material, where the file states it as [1, 0, 0,
    // 1].
    EXPECT_EQ(r->color(), Color::red);

    auto* ps = roots[2]->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->emissionRate, 25.0f);
    EXPECT_EQ(ps->simulationSpace, EParticleSpace::World);
    EXPECT_EQ(ps->startColor, Color(0, 0, 1, 0.5f));
    EXPECT_FALSE(roots[2]->GetComponent<ParticleSystemRenderer>()->enabled());
}

}  // namespace

namespace {

TEST_F(RenderLevelDataTest, ShapeFieldsLoadAndBadPointsAreRefusedWithTheirPlace) {
    const std::string good = R"({"objects": [
        {"name": "Tank", "components": [{"type": "Renderer", "mesh": "Lathe", "segments": 10, "flatShading": true,
            "profile": [[0.5, -0.5], [0.5, 0.4], [0.3, 0.5]]}]},
        {"name": "Sign", "components": [{"type": "Renderer", "mesh": "Extrusion", "outline": [[-0.5, -0.5], [0.5, -0.5], [0, 0.5]]}]},
        {"name": "Kiosk", "components": [{"type": "Renderer", "mesh": "RoundedBox", "bevel": 0.3}]}
    ]})";
    Scene* scene = world.CreateScene("Level", "", 1);
    std::vector<GameObject*> roots;
    std::vector<std::string> errors;
    ASSERT_TRUE(SceneFile::LoadText(good, "level", scene, roots, errors)) << (errors.empty() ? "" : errors[0]);
    auto* tank = roots[0]->GetComponent<Renderer>();
    EXPECT_EQ(tank->mesh, EPrimitiveMesh::Lathe);
    EXPECT_EQ(tank->segments, 10);
    EXPECT_TRUE(tank->flatShading);
    ASSERT_EQ(tank->profile.points.size(), 3u);
    // The third profile point is [0.3, 0.5], so its first number becomes x.
    EXPECT_FLOAT_EQ(tank->profile.points[2].x, 0.3f);
    EXPECT_EQ(roots[1]->GetComponent<Renderer>()->outline.points.size(), 3u);
    EXPECT_FLOAT_EQ(roots[2]->GetComponent<Renderer>()->bevel, 0.3f);

    struct Case {
        const char* field;
        const char* want;
    } cases[] = {{R"("profile": [[0.5, -0.5], [0.7, 0.5]])", "point 1 leaves -0.5..0.5"},
                 {R"("outline": [[0, 0], [1]])", "outline[1]"},
                 {R"("outline": "square")", "expected a list"}};
    for (const Case& c : cases) {
        // The field is pasted in as the last one of a Renderer, and the tail closes the component,
        // its list, the object, the object list and the file in that order.
        const std::string bad = std::string(R"({"objects": [{"name": "Bad", "components": [{"type": "Renderer", )") + c.field + "}]}]}";
        std::vector<GameObject*> badRoots;
        std::vector<std::string> badErrors;
        EXPECT_FALSE(SceneFile::LoadText(bad, "level", world.CreateScene("Bad", "", 2), badRoots, badErrors)) << c.field;
        // One mistake must give exactly one message, with no follow-up errors from the same field.
        ASSERT_EQ(badErrors.size(), 1u) << c.field;
        EXPECT_NE(badErrors[0].find(c.want), std::string::npos) << badErrors[0];
        EXPECT_NE(badErrors[0].find("Renderer."), std::string::npos) << badErrors[0];
    }
}

}  // namespace
