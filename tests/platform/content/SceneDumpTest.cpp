#include <gtest/gtest.h>

#include <string>

#include "platform/content/SceneDump.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {

struct Beacon : Behaviour {
    float range = 0.1f;
    Ref<GameObject> target;
    Ref<BoxCollider> box;
    Ref<GameObject> spawn;
};

FORECOURT_TYPE(Beacon, Behaviour) {
    t.Field("range", &Beacon::range);
    t.Field("target", &Beacon::target);
    t.Field("box", &Beacon::box);
    t.Field("spawn", &Beacon::spawn);
}

// Station (rotated, moved) > Pump (inactive child) with a collider; Light refers to both and
// to a prefab template and one of its children.
Json BuildAndDump() {
    World world;
    std::string error;
    EXPECT_TRUE(SceneManager::SetContentRoot(FORECOURT_FIXTURES_DIR "/content", error)) << error;
    GameObject* station = GameObject::Create("Station");
    station->transform().SetPosition(Vector3(10, 0, 0));
    station->transform().SetRotation(Quaternion::Euler(0, 90, 0));
    GameObject* pump = GameObject::Create("Pump");
    pump->transform().SetParent(&station->transform(), false);
    pump->transform().SetLocalPosition(Vector3(0, 0, 2));
    pump->tag = ETag::PumpSensor;
    pump->layer = 3;
    pump->SetActive(false);
    BoxCollider* box = pump->AddComponent<BoxCollider>();
    GameObject* light = GameObject::Create("Light");
    Beacon* b = light->AddComponent<Beacon>();
    b->SetEnabled(false);
    b->target = pump;
    b->box = box;
    GameObject* crate = SceneFile::PrefabAsset("props/Crate", error);
    EXPECT_TRUE(crate) << error;
    b->spawn = crate;
    Json first = SceneDump::Capture();
    b->spawn = &crate->transform().Find("Lid")->gameObject();
    first["lidReference"] = SceneDump::Capture()["objects"][2]["components"][0]["fields"]["spawn"];
    return first;
}

TEST(SceneDumpTest, ObjectsInHierarchyOrderWithPoseFlagsAndFields) {
    Json d = BuildAndDump();
    const Json& objects = d["objects"];
    ASSERT_EQ(objects.size(), 3u);  // templates are not part of the scene
    EXPECT_EQ(objects[0]["path"], "Station");
    EXPECT_EQ(objects[1]["path"], "Station/Pump");
    EXPECT_EQ(objects[2]["path"], "Light");

    const Json& pump = objects[1];
    EXPECT_EQ(pump["activeSelf"], false);
    EXPECT_EQ(pump["activeInHierarchy"], false);
    EXPECT_EQ(pump["tag"], "PumpSensor");
    EXPECT_EQ(pump["layer"], 3);
    // World pose: the parent's turn carries the local +z offset onto +x.
    EXPECT_NEAR(pump["position"][0].get<double>(), 12.0, 1e-4);
    EXPECT_NEAR(pump["position"][2].get<double>(), 0.0, 1e-4);
    EXPECT_NEAR(pump["rotation"][1].get<double>(), 90.0, 1e-3);
    ASSERT_EQ(pump["components"].size(), 1u);
    EXPECT_EQ(pump["components"][0]["type"], "BoxCollider");
    // Base fields come first, then the type's own.
    Json fields = pump["components"][0]["fields"];
    EXPECT_EQ(fields.begin().key(), "isTrigger");
    EXPECT_EQ(fields["size"], Json::parse("[1.0, 1.0, 1.0]"));

    const Json& beacon = objects[2]["components"][0];
    EXPECT_EQ(beacon["enabled"], false);
    EXPECT_EQ(beacon["fields"]["range"].dump(), "0.1");  // the float as written, not its double
    EXPECT_EQ(beacon["fields"]["target"], "Station/Pump");
    EXPECT_EQ(beacon["fields"]["box"], "Station/Pump");
    EXPECT_EQ(beacon["fields"]["spawn"], Json::parse(R"({"prefab": "props/Crate"})"));
    EXPECT_EQ(d["lidReference"], Json::parse(R"({"prefab": "props/Crate", "path": "Lid"})"));
}

TEST(SceneDumpTest, SameBuildGivesTheSameText) {
    // Separate Worlds hand out different instance ids and addresses; none may leak in.
    EXPECT_EQ(BuildAndDump().dump(), BuildAndDump().dump());
}

}  // namespace
