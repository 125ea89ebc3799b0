/*
 * Loads scene and prefab files into a World and checks the objects that result, the references
 * between them, and the errors for broken input. The Marker component has one field for each kind
 * of value under test and logs its Awake calls in a list shared by all tests. Most tests load a
 * scene by name through SceneManager and look objects up by path with MarkerAt; the broken cases
 * hand text straight to SceneFile. Scene switches other than the immediate kind need world steps
 * before they show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../store/TempDir.h"

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/reflect/Event.h"
#include "platform/reflect/Instantiate.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

using namespace engine;

namespace {

// Outlives a single test, so SetUp empties it; otherwise labels from an earlier load would appear
// in the next order check.
std::vector<std::string> awakeOrder;

struct Price {
    int amount = 0;
    std::string currency = "dollars";
};

// The initial values matter: a file that leaves a field out must leave the value given here, as
// the speed of 1.5 shows.
struct Marker : Behaviour {
    std::string label;
    int count = 0;
    float speed = 1.5f;
    Color color = Color::white;
    ETag kind = ETag::Default;
    Ref<GameObject> target;
    Ref<Marker> peer;
    Ref<GameObject> template_;
    std::vector<int> values;
    Price price;
    Event<> onUse;
    // Has no entry in the field list below, so a file cannot set it; it changes only through Add.
    int added = 0;

    void Awake() override { awakeOrder.push_back(label); }
    void Add(int n) { added += n; }
};

FORECOURT_TYPE(Price, Price) {
    t.Field("amount", &Price::amount);
    t.Field("currency", &Price::currency);
}

// The strings are the names that files use, and they need not match the members: the trailing
// underscore of template_ is there because template is a C++ keyword. Add is listed so that an
// event in a file can call it by name.
FORECOURT_TYPE(Marker, Behaviour) {
    t.Field("label", &Marker::label);
    t.Field("count", &Marker::count);
    t.Field("speed", &Marker::speed);
    t.Field("color", &Marker::color);
    t.Field("kind", &Marker::kind);
    t.Field("target", &Marker::target);
    t.Field("peer", &Marker::peer);
    t.Field("template", &Marker::template_);
    t.Field("values", &Marker::values);
    t.Field("price", &Marker::price);
    t.Field("onUse", &Marker::onUse);
    t.Method("Add", &Marker::Add);
}

class SceneFileTest : public ::testing::Test {
protected:
    // The content root is set for each test, which also undoes the temporary root that the last
    // test sets.
    void SetUp() override {
        awakeOrder.clear();
        Debug::SetEcho(false);
        std::string error;
        ASSERT_TRUE(SceneManager::SetContentRoot(FORECOURT_FIXTURES_DIR "/content", error)) << error;
    }
    void TearDown() override { Debug::SetEcho(true); }

    // Gives null both when no object has the path and when the object has no Marker. The search
    // doesn't stop at the first hit, so of two objects with the same path the later one is
    // returned.
    Marker* MarkerAt(const std::string& path) {
        GameObject* go = nullptr;
        for (GameObject* g : world.AllObjects(true))
            if (g->transform().GetPath() == path) go = g;
        return go ? go->GetComponent<Marker>() : nullptr;
    }

    World world;
};

TEST_F(SceneFileTest, LoadsHierarchyFieldsReferencesPrefabsAndOverrides) {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Level 1"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Level 1");
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 1);

    Marker* pump = MarkerAt("Station/Pump 1");
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->count, 2);
    EXPECT_FLOAT_EQ(pump->speed, 1.5f) << "fields the file does not state keep their defaults";
    EXPECT_EQ(pump->color, Color(1.0f, 128 / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(pump->gameObject().tag, ETag::PumpSensor);
    EXPECT_EQ(pump->gameObject().layer, 3);
    EXPECT_EQ(pump->transform().position(), Vector3(1, 0, 7));
    EXPECT_EQ(pump->values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pump->price.amount, 100);
    // References are compared by address, so an equal-looking object elsewhere would not pass. One
    // field points at an object and the next at a component, though both are resolved from the
    // same scene.
    EXPECT_EQ(pump->target.get(), &MarkerAt("Station/Lamp")->gameObject());
    EXPECT_EQ(pump->peer.get(), MarkerAt("Yard"));

    Marker* crate = MarkerAt("Crate A");
    Marker* lid = MarkerAt("Crate A/Lid");
    ASSERT_NE(crate, nullptr);
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(crate->label, "crate a");
    EXPECT_EQ(crate->target.get(), &MarkerAt("Station/Lamp")->gameObject()) << "overrides resolve in the scene";
    EXPECT_EQ(lid->peer.get(), crate) << "prefab references resolve inside the instance";
    EXPECT_EQ(lid->count, 9);
    EXPECT_EQ(lid->transform().position(), Vector3(4, 1, 0));

    // Awake runs in hierarchy order, and not for inactive objects.
    EXPECT_EQ(awakeOrder, (std::vector<std::string>{"pump", "yard", "crate a", "lid"}));
}

TEST_F(SceneFileTest, LevelDataEventsCallTheirTargets) {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Level 1"));
    Marker* pump = MarkerAt("Station/Pump 1");
    int runtime = 0;
    // A listener added in code must run beside the calls stated in the file, neither replacing the
    // other.
    pump->onUse.AddListener([&] { ++runtime; });
    pump->onUse.Invoke();
    EXPECT_TRUE(MarkerAt("Station/Lamp")->gameObject().activeSelf());
    EXPECT_EQ(MarkerAt("Yard")->added, 5);
    EXPECT_EQ(runtime, 1);
    Object::Destroy(&MarkerAt("Yard")->gameObject());
    // No world step lies between Destroy and this call, so the target must count as gone as soon
    // as it is marked for destruction. The listener added in code still runs.
    pump->onUse.Invoke();  // a gone target is skipped
    EXPECT_EQ(runtime, 2);
}

TEST_F(SceneFileTest, TemplatesInstantiateAsWorkingCopies) {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Level 1"));
    Marker* yard = MarkerAt("Yard");
    ASSERT_TRUE(yard->template_);
    EXPECT_FALSE(yard->template_->activeInHierarchy()) << "a template never runs";
    GameObject* copy = Instantiate(*yard->template_, Vector3(0, 0, 9), Quaternion::identity);
    EXPECT_TRUE(copy->activeInHierarchy());
    Marker* lid = copy->transform().Find("Lid")->gameObject().GetComponent<Marker>();
    // The lid's reference must point at the copy's own Marker. If it were copied unchanged it
    // would still lead to the template.
    EXPECT_EQ(lid->peer.get(), copy->GetComponent<Marker>());
    // The copy stands at (0, 0, 9) and the lid keeps its local offset of (0, 1, 0) below it.
    EXPECT_EQ(lid->transform().position(), Vector3(0, 1, 9));
}

TEST_F(SceneFileTest, LoadSceneReplacesAllButObjectsKeptAcrossLoads) {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Main"));
    GameObject* keeper = GameObject::Create("Keeper");
    Object::DontDestroyOnLoad(keeper);
    // A Ref turns false when its object is destroyed, so it can be asked after the switch, when a
    // plain pointer would dangle.
    Ref<GameObject> core = &MarkerAt("Core")->gameObject();

    EXPECT_TRUE(SceneManager::LoadScene("Level 2"));
    EXPECT_TRUE(core) << "the switch happens at the end of the frame";
    world.Step(1 / 60.0f);
    EXPECT_FALSE(core);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Level 2");
    EXPECT_NE(MarkerAt("Second"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper"), keeper);
}

TEST_F(SceneFileTest, AsyncLoadCompletesOnALaterFrame) {
    ASSERT_TRUE(SceneManager::LoadSceneImmediate("Main"));
    auto op = SceneManager::LoadSceneAsync("Level 2");
    int frames = 0;
    // The limit of 10 ends the loop if the load never finishes, and the exact count of 2 below
    // fixes when it does.
    while (!op->isDone && frames < 10) {
        world.Step(1 / 60.0f);
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Level 2");
}

TEST_F(SceneFileTest, SceneNamesOutsideTheListAreRefused) {
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(2), "Level 2");
    for (const char* name : {"Level 3", "../scenes/Main", "/etc/passwd", ""}) {
        EXPECT_FALSE(SceneManager::LoadScene(name)) << name;
        // A refused asynchronous load still returns an operation, with failed set, so callers can
        // read it without a null check.
        EXPECT_TRUE(SceneManager::LoadSceneAsync(name)->failed) << name;
    }
}

// The expected text is the whole first message, file name and position included, so a change of
// wording in the loader breaks these cases.
struct BrokenCase {
    std::string label;
    std::string text;
    std::string error;
};

// `levels` objects, each the only child of the one before.
std::string NestedObjects(int levels) {
    std::string text = "{\"objects\": [";
    for (int i = 0; i < levels; ++i) text += "{\"name\": \"A\", \"children\": [";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
}

// RepeatedPath(3) is "A/A/A". The object limit is tested with 129 levels, only 260 deep as JSON
// and so below the parser's 512, and the message names the path of the 128th.
std::string RepeatedPath(int levels) {
    std::string path = "A";
    for (int i = 1; i < levels; ++i) path += "/A";
    return path;
}

TEST_F(SceneFileTest, BrokenFilesGiveOneLineErrorsAndLoadNothing) {
    // Columns count from 1 and point at the character that breaks the rule. In the deep objects
    // the opening takes 13 columns and each level 27; 255 levels reach depth 512 at column 13 +
    // 255 * 27 = 6898, and the next brace at 6899 is one too many. In the deep values five
    // brackets are open by column 71, so the 508th of the row, at 579, goes too far.
    const BrokenCase cases[] = {
        {"bad json", "{\"objects\": [\n  {\"name\": }]}", "t.json: invalid JSON at line 2, column 12"},
        {"top key", R"({"objects": [], "extra": 1})", "t.json: extra: unknown key"},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "t.json: A: components[0]: unknown component 'Nope'"},
        {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "Marker", "nope": 1}]}]})",
         "t.json: A: Marker.nope: unknown field"},
        {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "Marker", "count": "three"}]}]})",
         "t.json: A: Marker.count: expected a whole number, got \"three\""},
        {"bad enum", R"({"objects": [{"name": "A", "components": [{"type": "Marker", "kind": "Purple"}]}]})",
         "t.json: A: Marker.kind: 'Purple' is not a ETag"},
        {"dangling reference",
         R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Marker", "target": "A/C"}]}]}]})",
         "t.json: A/B: Marker.target: dangling reference 'A/C'"},
        {"wrong component", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Marker", "peer": "A"}]}]})",
         "t.json: B: Marker.peer: 'A' has no Marker"},
        {"unknown method",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "onUse": [{"target": "A", "component": "Marker", "method": "Fly"}]}]}]})",
         "t.json: A: Marker.onUse[0]: unknown method 'Fly' of Marker"},
        {"bad argument",
         R"({"objects": [{"name": "A", "components": [{"type": "Marker", "onUse": [{"target": "A", "method": "SetActive", "arg": 1}]}]}]})",
         "t.json: A: Marker.onUse[0]: method 'SetActive' takes true or false"},
        {"escaping prefab", R"({"objects": [{"prefab": "../secret", "name": "P"}]})",
         "t.json: P: prefab: prefab '../secret' must be a relative name inside the prefab folder"},
        {"missing prefab", R"({"objects": [{"prefab": "props/Nothing", "name": "P"}]})",
         "t.json: P: prefab: prefab 'props/Nothing' not found"},
        {"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})", "t.json: A: layer: layer must be 0..31"},
        {"beyond a double", R"({"objects": [{"name": "A", "position": [1e309, 0, 0]}]})",
         "t.json: number out of range at line 1, column 41"},
        {"deep values", R"({"objects": [{"name": "A", "components": [{"type": "Marker", "values": )" +
                            std::string(87000, '[') + std::string(87000, ']') + "}]}], \"x\": 1}",
         "t.json: nested deeper than 512 levels at line 1, column 579"},
        {"deep objects", NestedObjects(15000), "t.json: nested deeper than 512 levels at line 1, column 6899"},
        {"objects past their limit", NestedObjects(129),
         "t.json: " + RepeatedPath(128) + ": objects nest deeper than 128 levels"},
        {"line break in a name", "{\"objects\": [{\"name\": \"Two\\nLines\", \"bo\\r\\u0007gus\": 1}]}",
         "t.json: Two\\nLines: bo\\r\\x07gus: unknown key"},
    };
    for (const BrokenCase& c : cases) {
        // Counted before the load, so objects built and then thrown away after the error would
        // still show if one were left.
        size_t before = world.objectCount();
        std::vector<GameObject*> roots;
        std::vector<std::string> errors;
        Scene scene;
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(SceneFile::LoadText(c.text, "t.json", &scene, roots, errors)) << c.label;
        ASSERT_FALSE(errors.empty()) << c.label;
        EXPECT_EQ(errors.front(), c.error) << c.label;
        // Names from the file can hold line breaks and control characters. They must come out
        // escaped, or one error would spread over several lines of a log.
        EXPECT_EQ(errors.front().find('\n'), std::string::npos) << c.label;
        EXPECT_TRUE(roots.empty()) << c.label;
        EXPECT_EQ(world.objectCount(), before) << c.label << ": nothing is kept";
        EXPECT_TRUE(awakeOrder.empty()) << c.label << ": no hook ran";
    }
}

// A load shares prefab trees among its placements only: the next load reads the files as they
// are then, whatever they were before.
TEST_F(SceneFileTest, EachLoadReadsThePrefabFilesAsTheyAreThen) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.Path("scenes"));
    std::filesystem::create_directories(dir.Path("prefabs"));
    // Box is placed twice in one scene, and only the second placement overrides its lid. That
    // shows both the sharing within a load and its limits.
    dir.WriteFile("scenes/Main.json", R"({"objects": [{"prefab": "Box", "name": "A"},
        {"name": "Shelf", "children": [{"prefab": "Box", "name": "B", "overrides": {"Lid": {"Marker": {"count": 7}}}}]}]})");
    std::string error;
    ASSERT_TRUE(SceneManager::SetContentRoot(dir.root, error)) << error;
    struct Step {
        const char* box;
        int count;  // of A; 0: the load fails with `error`
        const char* error;
    };
    // The order matters: two good versions, one with broken JSON, one that is valid but lacks the
    // Lid the override needs, then a good one again. The last shows that neither an old tree nor a
    // failed one is carried into the next load.
    const Step steps[] = {
        {R"({"name": "Box", "components": [{"type": "Marker", "count": 1}], "children": [{"name": "Lid", "components": [{"type": "Marker"}]}]})", 1, ""},
        {R"({"name": "Box", "components": [{"type": "Marker", "count": 2}], "children": [{"name": "Lid", "components": [{"type": "Marker"}]}]})", 2, ""},
        {R"({"name": "Box", "components": [{"type": "Marker", "count": }]})", 0, "prefabs/Box.json: invalid JSON at line 1, column 60"},
        {R"({"name": "Box", "components": [{"type": "Marker", "count": 3}]})", 0, "Main.json: Shelf/B: overrides.Lid: no such object in the prefab"},
        {R"({"name": "Box", "components": [{"type": "Marker", "count": 4}], "children": [{"name": "Lid", "components": [{"type": "Marker"}]}]})", 4, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.box);
        // The same file is overwritten each time, so its path alone can't tell a loader that the
        // contents have changed.
        dir.WriteFile("prefabs/Box.json", s.box);
        std::vector<std::string> errors;
        const bool ok = SceneManager::LoadSceneImmediate("Main", &errors);
        // A failing step ends here, because no objects of the new version exist to be looked up.
        if (!s.count) {
            EXPECT_FALSE(ok);
            ASSERT_FALSE(errors.empty());
            EXPECT_EQ(errors.front(), s.error);
            continue;
        }
        ASSERT_TRUE(ok) << (errors.empty() ? "" : errors.front());
        EXPECT_EQ(MarkerAt("A")->count, s.count);
        EXPECT_EQ(MarkerAt("Shelf/B")->count, s.count);
        EXPECT_EQ(MarkerAt("Shelf/B/Lid")->count, 7);
        EXPECT_EQ(MarkerAt("A/Lid")->count, 0) << "an override belongs to its placement, not to the shared tree";
    }
}

}  // namespace
