/*
 * Writes small content folders to a temporary place, runs ContentCheck over them and compares the
 * error lines word for word. The first tests cover what is reported and in which order, the real
 * folders, and what a check leaves in a running world. The next ones cover RunRemembered, which
 * may skip a check when a stamp file records an earlier pass; a scene rule that counts its calls
 * tells a skipped check from a real one. The last test compares a whole run with checks of the
 * same files one by one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

namespace fs = std::filesystem;
using engine::ContentCheck;

namespace {

// The smallest scene that passes. Cases whose fault lies elsewhere use it as Main, so that a
// missing Main does not add a second line.
const char* kMain = R"({"objects": [{"name": "Core"}]})";

// A throw-away content folder made of {relative path: text}.
class Folder {
public:
    explicit Folder(const std::map<std::string, std::string>& files) {
        // The process id separates test programs running at the same time, and the counter
        // separates folders within one program. A folder left over under the same name is removed
        // first, so stale files cannot join the check.
        root = fs::temp_directory_path() / ("forecourt-content-" + std::to_string(::getpid()) + "-" + std::to_string(++count_));
        fs::remove_all(root);
        for (const auto& [rel, text] : files) {
            fs::create_directories((root / rel).parent_path());
            // The stream is a temporary that closes at the end of this statement, so the text is
            // on disk before a check reads it.
            std::ofstream(root / rel) << text;
        }
    }
    // The object owns its folder on disk, so it has to stay in scope for as long as a test reads,
    // edits or checks the files.
    ~Folder() { fs::remove_all(root); }
    fs::path root;

private:
    static inline int count_ = 0;
};

std::vector<std::string> Check(const std::map<std::string, std::string>& files) {
    Folder f(files);
    std::vector<std::string> errors;
    // The result and the list must agree: true goes with no lines, false with at least one. Each
    // test that calls Check tests this as well.
    bool ok = ContentCheck::Run(f.root.string(), errors);
    EXPECT_EQ(ok, errors.empty());
    return errors;
}

// A wash lane with its wash, spot and spawn point; `extraCars` follows the washable template.
std::string WashScene(bool withFirstSpawn, const std::string& extraCars = "") {
    return std::string(R"({"objects": [
        {"name": "Game", "components": [{"type": "GameManager", "washerPaths": ["Lane"]}]},
        {"name": "Level", "components": [{"type": "Level", "vehicles": [{"prefab": "Car"})") + extraCars + R"(]}]},
        {"name": "Wash", "components": [{"type": "Washer"}],
         "children": [{"name": "Spot", "components": [{"type": "WasherVehicleLocation", "washer": "Wash"}]}]},
        {"name": "Lane", "components": [{"type": "WasherVehiclePath", "washer": "Wash", "vehicleLocation": "Wash/Spot",
           "spawnLocation": "Lane/Spawn")" + (withFirstSpawn ? R"(, "initialSpawnLocation": "Lane/Spawn")" : "") + R"(}],
         "children": [{"name": "Spawn", "components": [{"type": "WasherVehicleSpawnLocation"}]}]}]})";
}
const char* kWashCar = R"({"name": "Car", "components": [{"type": "Vehicle"}, {"type": "Washable", "vehicle": "."}]})";

struct BrokenCase {
    const char* name;
    std::map<std::string, std::string> files;
    // The star is for lines that begin with the temporary folder's path, which differs from run to
    // run.
    std::string error;  // the one line expected; a leading '*' matches only the ending
};

TEST(ContentCheckTest, EachBrokenFolderGivesItsOneLine) {
    const std::vector<BrokenCase> cases = {
        {"missing Main", {{"scenes/Level 1.json", kMain}}, "*/scenes/Main.json: missing (every content folder starts with its Main scene)"},
        {"bad field type",
         {{"scenes/Main.json", R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "fieldOfView": "wide"}]}]})"}},
         "scenes/Main.json: Cam: Camera.fieldOfView: expected a number, got \"wide\""},
        {"dangling reference",
         {{"scenes/Main.json", kMain},
          {"scenes/Level 1.json", R"({"objects": [{"name": "Game", "components": [{"type": "GameManager", "barrel": "Nowhere"}]}]})"}},
         "scenes/Level 1.json: Game: GameManager.barrel: dangling reference 'Nowhere'"},
        {"prefab escaping the folder",
         {{"scenes/Main.json", R"({"objects": [{"prefab": "../outside", "name": "Out"}]})"}},
         "scenes/Main.json: Out: prefab: prefab '../outside' must be a relative name inside the prefab folder"},
        {"absolute prefab path",
         {{"scenes/Main.json", R"({"objects": [{"name": "G", "components": [{"type": "GameManager", "barrel": {"prefab": "/etc/passwd"}}]}]})"}},
         "scenes/Main.json: G: GameManager.barrel: prefab '/etc/passwd' must be a relative name inside the prefab folder"},
        {"duplicate save id",
         {{"scenes/Main.json", kMain},
          {"scenes/Level 1.json", R"({"objects": [{"name": "A"}, {"name": "B"},
             {"name": "Db", "components": [{"type": "LevelEntityDatabase", "entities": [
               {"go": "A", "uniqueId": "pump"}, {"go": "B", "uniqueId": "pump"}]}]}]})"}},
         "scenes/Level 1.json: Db: LevelEntityDatabase.entities[1].uniqueId: duplicate save id 'pump' (first at Db entities[0])"},
        {"entity entry without its object",
         {{"scenes/Main.json", R"({"objects": [{"name": "Db", "components": [{"type": "LevelEntityDatabase",
             "entities": [{"go": null, "uniqueId": "tank"}]}]}]})"}},
         "scenes/Main.json: Db: LevelEntityDatabase.entities[0].go: no object for save id 'tank'"},
        {"saved object missing from the entity table",
         {{"scenes/Main.json", kMain},
          {"scenes/Level 1.json", R"({"objects": [{"name": "Station", "children": [{"name": "Tank", "active": false,
               "components": [{"type": "Container"}]}]},
             {"name": "Pile", "components": [{"type": "Barrels"}]},
             {"name": "Level", "components": [{"type": "Level", "database": "Level"},
               {"type": "LevelEntityDatabase", "entities": [{"go": "Pile", "uniqueId": "pile"}]}]}]})"}},
         "scenes/Level 1.json: Station/Tank: Container: saved object has no entry in the scene's LevelEntityDatabase"},
        {"level without its entity table",
         {{"scenes/Main.json", kMain},
          {"scenes/Level 1.json", R"({"objects": [{"name": "Pile", "components": [{"type": "Barrels"}]},
             {"name": "Level", "components": [{"type": "Level"},
               {"type": "LevelEntityDatabase", "entities": [{"go": "Pile", "uniqueId": "pile"}]}]}]})"}},
         "scenes/Level 1.json: Level: Level.database: not set, so the scene's 1 saved objects would save nothing"},
        {"broken prefab no scene uses",
         {{"scenes/Main.json", kMain}, {"prefabs/props/Crate.json", R"({"name": "Crate", "components": [{"type": "Crate"}]})"}},
         "prefabs/props/Crate.json: Crate: components[0]: unknown component 'Crate'"},
        {"invalid JSON", {{"scenes/Main.json", "{\"objects\": [\n}"}}, "scenes/Main.json: invalid JSON at line 2, column 1"},
        {"wash lane whose first car has nowhere to appear",
         {{"scenes/Main.json", kMain}, {"scenes/Level 1.json", WashScene(false)}, {"prefabs/Car.json", kWashCar}},
         "scenes/Level 1.json: Lane: WasherVehiclePath.initialSpawnLocation: not set, so the lane's first car has nowhere to appear"},
        {"car that may be washed but cannot be",
         {{"scenes/Main.json", kMain}, {"scenes/Level 1.json", WashScene(true, R"(, {"prefab": "Plain"})")},
          {"prefabs/Car.json", kWashCar}, {"prefabs/Plain.json", R"({"name": "Plain", "components": [{"type": "Vehicle"}]})"}},
         "scenes/Level 1.json: Level: Level.vehicles[1]: 'Plain' may go to the wash (canWash) but has no Washable, so it "
         "would drive through unwashed"},
        {"car that would never leave the wash",
         {{"scenes/Main.json", kMain}, {"scenes/Level 1.json", WashScene(true)},
          {"prefabs/Car.json", R"({"name": "Car", "components": [{"type": "Vehicle"}, {"type": "Washable", "washingSpeed": 0}]})"}},
         "scenes/Level 1.json: Level: Level.vehicles[0]: Washable.washingSpeed: must be above 0, or the car never leaves the wash"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors = Check(c.files);
        // This has to be an ASSERT, because errors[0] is read below and an empty list has no such
        // element. It also ends the whole test, so the cases after a wrong count do not run.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors.front());
        if (c.error[0] == '*') EXPECT_TRUE(errors[0].ends_with(c.error.substr(1))) << errors[0];
        else EXPECT_EQ(errors[0], c.error);
    }
}

TEST(ContentCheckTest, ReportsEveryProblemOfEveryFile) {
    std::vector<std::string> errors = Check({
        {"scenes/Main.json", R"({"objects": [{"name": "A", "components": [{"type": "Camera", "depth": true, "isMain": 1}]}]})"},
        {"scenes/Level 1.json", R"({"objects": [{"name": "B", "colour": 1}]})"},
        {"prefabs/P.json", R"({"name": "P", "components": [{"type": "Rigidbody", "mass": "heavy"}]})"},
    });
    // The order is part of the test. Scenes come before prefabs and "Level 1" before "Main", and a
    // file with two faults lists both. P.json is reported although no scene places it.
    const std::vector<std::string> want = {
        "scenes/Level 1.json: B: colour: unknown key",
        "scenes/Main.json: A: Camera.depth: expected a number, got true",
        "scenes/Main.json: A: Camera.isMain: expected true or false, got 1",
        "prefabs/P.json: P: Rigidbody.mass: expected a number, got \"heavy\"",
    };
    EXPECT_EQ(errors, want);
}

TEST(ContentCheckTest, ShippedAndFixtureFoldersAreClean) {
    for (const std::string& root : {std::string(FORECOURT_ASSETS_DIR), std::string(FORECOURT_FIXTURES_DIR "/play"),
                                    std::string(FORECOURT_FIXTURES_DIR "/station"), std::string(FORECOURT_FIXTURES_DIR "/wash")}) {
        // A new list for each folder keeps the faults of one from being printed under the name of
        // the next. EXPECT lets the remaining folders be checked after a failure.
        std::vector<std::string> errors;
        EXPECT_TRUE(ContentCheck::Run(root, errors)) << root << ": " << (errors.empty() ? "" : errors.front());
    }
}

TEST(ContentCheckTest, LeavesARunningWorldAsItWas) {
    engine::World world;
    size_t before = world.objectCount();
    std::vector<std::string> errors;
    EXPECT_TRUE(ContentCheck::Run(FORECOURT_FIXTURES_DIR "/play", errors));
    // Templates referenced by fields stay cached for the World; nothing else may remain.
    for (engine::GameObject* go : world.AllObjects(true)) ADD_FAILURE() << "left behind: " << go->name();
    // Checking again reuses the cached templates: nothing accumulates.
    size_t afterFirst = world.objectCount();
    // The count rises although AllObjects found nothing, so objectCount includes cached templates
    // that AllObjects does not list. The second check must leave the count where the first one put
    // it.
    EXPECT_GT(afterFirst, before);
    EXPECT_TRUE(ContentCheck::Run(FORECOURT_FIXTURES_DIR "/play", errors));
    EXPECT_EQ(world.objectCount(), afterFirst);
}

// Counts the scenes a check really looked at, to tell a remembered pass from a new check.
int ScenesChecked() {
    static int count = 0;
    // The initialiser of a static runs once, so the rule is added on the first call only and stays
    // for the rest of the program. Call this before the check to be measured, since scenes checked
    // before the rule exists are not counted.
    static const bool added = [] {
        ContentCheck::AddSceneRule([](const std::string&, const std::vector<engine::GameObject*>&, std::vector<std::string>&) { ++count; });
        return true;
    }();
    (void)added;
    return count;
}

// The Camera field is a number in one and a string in the other, at the same file size.
const char* kGoodMain = R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 60.0}]}, {"prefab": "Crate", "name": "C"}]})";
// 60.0 and "60" both take four characters, so comparing file sizes would miss the edit; the
// content itself has to be compared.
const char* kBadMain = R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "fieldOfView": "60"}]}, {"prefab": "Crate", "name": "C"}]})";
const char* kCrate = R"({"name": "Crate", "components": [{"type": "BoxCollider"}]})";

struct RememberCase {
    const char* name;
    std::function<void(const fs::path& root)> edit;
    // The first run of every case uses this same program name, so only a case that gives another
    // one changes the program.
    std::string program = "build 1";
};

TEST(ContentCheckTest, ARememberedPassHoldsOnlyWhileTheFilesAndProgramStayTheSame) {
    // The edits cover a changed, an added and a removed file. The added prefab is used by no
    // scene, so watching only the files that scenes refer to would miss it. The extra newline
    // leaves the scene valid, yet it must still lead to a new check.
    const std::vector<RememberCase> cases = {
        {"nothing changed", [](const fs::path&) {}},
        {"a scene edited to a broken one of the same size", [](const fs::path& r) { std::ofstream(r / "scenes/Main.json") << kBadMain; }},
        {"a scene edited and still fine", [](const fs::path& r) { std::ofstream(r / "scenes/Main.json") << kGoodMain << '\n'; }},
        {"a broken prefab added",
         [](const fs::path& r) {
             fs::create_directories(r / "prefabs/props");
             std::ofstream(r / "prefabs/props/Bad.json") << R"({"name": "Bad", "components": [{"type": "Crate"}]})";
         }},
        {"a prefab the scene uses removed", [](const fs::path& r) { fs::remove(r / "prefabs/Crate.json"); }},
        {"the same files under a rebuilt program", [](const fs::path&) {}, "build 2"},
    };
    for (const RememberCase& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f({{"scenes/Main.json", kGoodMain}, {"prefabs/Crate.json", kCrate}});
        // The stamp lies inside the content folder that is being checked. Writing it must not
        // count as a change to the content, or the case where nothing changed would be checked
        // again.
        const std::string root = f.root.string(), stamp = (f.root / "cache/content-check").string();
        std::vector<std::string> errors;
        ASSERT_TRUE(ContentCheck::RunRemembered(root, stamp, "build 1", errors)) << (errors.empty() ? "" : errors.front());
        c.edit(f.root);
        // The count is taken after the first run, so only scenes looked at by the second run can
        // raise it.
        const int before = ScenesChecked();
        const bool ok = ContentCheck::RunRemembered(root, stamp, c.program, errors);
        // A scene that fails to build never reaches the rules, but it has its error line.
        const bool checkedAgain = ScenesChecked() > before || !errors.empty();
        std::vector<std::string> fresh;
        // A plain check of the same files gives the expected answer, whether or not the remembered
        // run did any work. It comes after checkedAgain is worked out, because it raises the scene
        // count too.
        const bool freshOk = ContentCheck::Run(root, fresh);
        EXPECT_EQ(ok, freshOk);
        EXPECT_EQ(errors, fresh);
        // The name is turned into a string so that the text is compared and not two pointers.
        // Renaming that case means changing it here as well.
        EXPECT_EQ(checkedAgain, std::string(c.name) != "nothing changed");
    }
}

TEST(ContentCheckTest, PassesOfSeveralProgramsAreRememberedSideBySide) {
    Folder f({{"scenes/Main.json", kGoodMain}, {"prefabs/Crate.json", kCrate}});
    const std::string root = f.root.string(), stamp = (f.root / "cache/content-check").string();
    // Each step: the program that runs, an edit before it, and whether it must check again.
    struct Step {
        std::string program;
        bool edit;
        bool checks;
    };
    // The edit in the fifth step makes both passes out of date, so build 2 has to check again too,
    // although build 1 has already checked the new files.
    std::vector<Step> steps = {{"build 1", false, true}, {"build 2", false, true}, {"build 1", false, false},
                               {"build 2", false, false}, {"build 1", true, true}, {"build 2", false, true},
                               {"build 1", false, false}};
    // Seven more programs fill the list; build 1's pass is the oldest and goes, build 2's stays.
    for (int i = 3; i <= 9; ++i) steps.push_back({"build " + std::to_string(i), false, true});
    // Build 2 must be asked before build 1: the new check of build 1 stores a pass again, and in a
    // full list that would push out build 2's, by then the oldest.
    steps.push_back({"build 2", false, false});
    steps.push_back({"build 1", false, true});
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i) + ", " + steps[i].program);
        // Only one step edits, and the file is not put back, so all later steps run on the edited
        // scene.
        if (steps[i].edit) std::ofstream(f.root / "scenes/Main.json") << kGoodMain << '\n';
        const int before = ScenesChecked();
        std::vector<std::string> errors;
        EXPECT_TRUE(ContentCheck::RunRemembered(root, stamp, steps[i].program, errors));
        EXPECT_EQ(ScenesChecked() > before, steps[i].checks);
    }
}

TEST(ContentCheckTest, AFailedCheckIsNeverRemembered) {
    Folder f({{"scenes/Main.json", kBadMain}, {"prefabs/Crate.json", kCrate}});
    const std::string stamp = (f.root / "cache/content-check").string();
    // The second run must fail with the same single line. A failure that was remembered as a pass
    // would return true here.
    for (int run = 0; run < 2; ++run) {
        std::vector<std::string> errors;
        EXPECT_FALSE(ContentCheck::RunRemembered(f.root.string(), stamp, "build 1", errors));
        EXPECT_EQ(errors.size(), 1u);
    }
    // No stamp is written when nothing has passed, not even an empty one.
    EXPECT_FALSE(fs::exists(stamp));
}

// A check reads each prefab file once and shares the tree among every file placing it; it must
// still say exactly what checking each file on its own (reading for itself) says, and see the
// files as they are at each check.
TEST(ContentCheckTest, SharedPrefabReadingsSayWhatEachFileCheckedAloneSays) {
    // The boxes are, in order: sound, broken JSON, a misspelt key, one without a Rigidbody of its
    // own, and no file at all, since an empty text is not written below. In the second, the brace
    // that stands where the mass should be is character 62, the column expected further down.
    const std::string boxes[] = {
        R"({"name": "Box", "components": [{"type": "Rigidbody", "mass": 2}], "children": [{"prefab": "Lid"}]})",
        R"({"name": "Box", "components": [{"type": "Rigidbody", "mass": }]})",
        R"({"name": "Box", "components": [{"type": "Rigidbody", "mas": 2}]})",
        R"({"name": "Box", "children": [{"prefab": "Lid", "overrides": {"": {"Rigidbody": {"mass": 1}}}}]})",
        "",
    };
    const std::string lids[] = {R"({"name": "Lid", "components": [{"type": "Rigidbody"}]})", "{\"name\": \"Lid\",", ""};
    // Box is placed twice as an object and once through a field, and Level 1 places it again with
    // its mass overridden. One shared reading therefore has to serve plain and overridden
    // placements in two scenes.
    const std::string main = R"({"objects": [{"prefab": "Box", "name": "A"}, {"prefab": "Box", "name": "B"},
        {"name": "G", "components": [{"type": "GameManager", "barrel": {"prefab": "Box"}}]}]})";
    const std::string level = R"({"objects": [{"prefab": "Lid"}, {"prefab": "Box", "overrides": {"": {"Rigidbody": {"mass": 3}}}}]})";
    int failed = 0;
    for (const std::string& box : boxes)
        for (const std::string& lid : lids) {
            SCOPED_TRACE(box + " / " + lid);
            std::map<std::string, std::string> files = {{"scenes/Main.json", main}, {"scenes/Level 1.json", level}};
            if (!box.empty()) files["prefabs/Box.json"] = box;
            if (!lid.empty()) files["prefabs/Lid.json"] = lid;
            Folder f(files);
            const std::string root = f.root.string();
            std::vector<std::string> shared;
            const bool ok = ContentCheck::Run(root, shared);

            std::vector<std::string> alone;
            {
                // SceneFile::Check is called directly here, so the test provides the World for it.
                // The World ends with this block and takes its cached templates along, so the next
                // pair of files starts afresh.
                engine::World world;
                // The map sorts "prefabs/" before "scenes/", but a whole run reports scenes first.
                // Two passes over the map give the same order, which the comparison of the two
                // lists needs.
                for (const auto& [file, text] : files)
                    if (file.starts_with("scenes/")) engine::SceneFile::Check(root + "/" + file, file, false, alone);
                for (const auto& [file, text] : files)
                    if (file.starts_with("prefabs/")) engine::SceneFile::Check(root + "/" + file, file, true, alone);
            }
            EXPECT_EQ(ok, alone.empty());
            EXPECT_EQ(shared, alone);
            failed += ok ? 0 : 1;
            // Every placement of a box that cannot be read says so with the file's own line.
            if (box.find("\"mass\": }") != std::string::npos)
                EXPECT_EQ(std::count(shared.begin(), shared.end(), "prefabs/Box.json: invalid JSON at line 1, column 62"), 4)
                    << ::testing::PrintToString(shared);
        }
    // Five boxes and three lids make 15 pairs, and one of them passes. The count also shows that
    // the lists compared above were not simply empty on both sides.
    EXPECT_EQ(failed, 14) << "only a sound box with a sound lid passes";
}

}  // namespace
