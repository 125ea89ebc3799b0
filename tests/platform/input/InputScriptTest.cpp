/*
 * Tests input scripts, text with one JSON event per line, from parsing to the input state that
 * game code sees. Parsing gives either a script or a single error string naming file and line. A
 * player built from the script feeds its events while the world steps, so the replay tests just
 * step frames and read Input, a joystick or click counts. Click targets are looked up by path when
 * their event comes due, which is why they can be created after the player.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

using namespace engine;

namespace {

// Holds a comment line, a blank line, events that share a time (0.6, 1.0 and 1.5) and a joystick
// that is pushed and later let go. Times must not go down from line to line, or parsing fails.
const char* kScript = R"(# a short session
{"t":0.5,"touch":"begin","id":0,"x":100,"y":200}
{"t":0.6,"touch":"move","id":0,"x":130,"y":200}
{"t":0.6,"key":"down","code":"Space"}
{"t":1.0,"touch":"end","id":0,"x":130,"y":200}
{"t":1.0,"key":"up","code":"Space"}

{"t":1.2,"joystick":[0.5,-1]}
{"t":1.5,"click":"Canvas/Shop/BuyButton"}
{"t":1.5,"click":"Canvas/Shop/SoldOut"}
{"t":1.7,"joystick":[0,0]}
)";

// Writes one line for every frame in which something input-related changed.
struct Journal : Behaviour {
    std::vector<std::string>* out = nullptr;
    Ref<Joystick> stick;
    std::string last;
    void Update() override {
        std::string s;
        for (const Touch& t : Input::touches())
            s += " touch" + std::to_string(t.fingerId) + ":" + std::to_string(static_cast<int>(t.phase)) + "@" +
                 std::to_string(static_cast<int>(t.position.x));
        if (Input::GetKeyDown(KeyCode::Space)) s += " space-down";
        if (Input::GetKeyUp(KeyCode::Space)) s += " space-up";
        if (stick) s += " stick " + std::to_string(stick->Horizontal()) + "," + std::to_string(stick->Vertical());
        // The comparison leaves out the frame number, so an unchanged state stays silent: a finger
        // held still is logged once when it turns stationary, not on every frame.
        if (s != last) out->push_back(std::to_string(Time::frameCount) + s);
        last = s;
    }
};

// Plays kScript in a fresh world for two seconds of 60 Hz frames.
std::vector<std::string> Replay(int* clicks) {
    // Built anew on each call, so the second replay starts again at frame 1 and time 0.
    World world;
    InputSystem input;
    std::string error;
    auto script = InputScript::Parse(kScript, "session.jsonl", error);
    EXPECT_TRUE(script) << error;
    InputScriptPlayer player(*script);

    // Names and parents spell out the paths in the click events, such as Canvas/Shop/BuyButton;
    // renaming an object here loses its click.
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* shop = GameObject::Create("Shop");
    shop->transform().SetParent(&canvas->transform());
    GameObject* buy = GameObject::Create("BuyButton");
    buy->transform().SetParent(&shop->transform());
    buy->AddComponent<Button>()->onClick.AddListener([clicks] { ++*clicks; });
    GameObject* soldOut = GameObject::Create("SoldOut");
    soldOut->transform().SetParent(&shop->transform());
    auto* sold = soldOut->AddComponent<Button>();
    sold->interactable = false;
    // Adds 100 where the live button adds 1, so a click that got through would show up as 101.
    sold->onClick.AddListener([clicks] { *clicks += 100; });

    std::vector<std::string> lines;
    auto* journal = GameObject::Create("journal")->AddComponent<Journal>();
    journal->out = &lines;
    journal->stick = GameObject::Create("stick")->AddComponent<Joystick>();
    // 120 frames at 60 Hz make 2 s, past the last event at 1.7 s, so the player must be done.
    world.RunFrames(120, 1.0f / 60.0f);
    EXPECT_TRUE(player.finished());
    return lines;
}

TEST(InputScriptTest, ReplaysTheSameEventsOnTheSameFrames) {
    Debug::SetEcho(false);
    int clicksA = 0, clicksB = 0;
    std::vector<std::string> a = Replay(&clicksA);
    std::vector<std::string> b = Replay(&clicksB);
    // Phases are written as enum numbers: 0 began, 1 moved, 2 stationary, 3 ended. The move at 0.6
    // s lands in frame 0.6 * 60 = 36 as phase 1 and falls back to 2 in frame 37. The ended touch
    // is gone by frame 61. The clicks at 1.5 s leave no entry and are counted through clicksA.
    EXPECT_EQ(a, b);
    // Each event lands in the first frame whose time reaches it: frame n ends at n/60 s.
    EXPECT_EQ(a, (std::vector<std::string>{
                     "1 stick 0.000000,0.000000",
                     "30 touch0:0@100 stick 0.000000,0.000000",
                     "31 touch0:2@100 stick 0.000000,0.000000",
                     "36 touch0:1@130 space-down stick 0.000000,0.000000",
                     "37 touch0:2@130 stick 0.000000,0.000000",
                     "60 touch0:3@130 space-up stick 0.000000,0.000000",
                     "61 stick 0.000000,0.000000",
                     "72 stick 0.500000,-1.000000",
                     "102 stick 0.000000,0.000000",
                 }));
    EXPECT_EQ(clicksA, 1);  // the non-interactable button ignored its click
}

TEST(InputScriptTest, MouseLinesFeedThePointerTheWayTheWindowDoes) {
    World world;
    InputSystem input;
    std::string error;
    auto script = InputScript::Parse(R"(
{"t":0,"mouse":"down","button":0,"x":10,"y":20}
{"t":0.1,"mouse":"move","x":40,"y":20}
{"t":0.2,"mouse":"down","button":0,"x":40,"y":20}
{"t":0.2,"mouse":"down","button":1,"x":40,"y":20}
{"t":0.3,"mouse":"up","button":0,"x":50,"y":25}
{"t":0.4,"mouse":"move","x":90,"y":90}
)", "m.jsonl", error);
    ASSERT_TRUE(script) << error;
    InputScriptPlayer player(*script);
    struct Frame {
        double at;
        int touches;
        TouchPhase phase;
        float x;
    };
    const Frame frames[] = {
        {0.0, 1, TouchPhase::Began, 10},       // the left button is finger 0
        {0.1, 1, TouchPhase::Moved, 40},       // and the pointer drags it
        {0.2, 1, TouchPhase::Stationary, 40},  // a second press of a held button is nothing
        {0.3, 1, TouchPhase::Ended, 50},
        {0.4, 0, TouchPhase::Stationary, 0},   // moves without the button touch nothing
    };
    for (const Frame& f : frames) {
        // Steps at least once and stops at the first frame that reaches the event, so phases that
        // last one frame, such as Began and Ended, can still be read. The 1e-6 absorbs rounding in
        // the summed frame times, which could otherwise cost an extra frame.
        do world.Step(1.0f / 60.0f);  // up to the frame the line lands in
        while (Time::unscaledTimeAsDouble + 1e-6 < f.at);
        ASSERT_EQ(Input::touchCount(), f.touches) << f.at;
        if (f.touches) {
            EXPECT_EQ(Input::GetTouch(0).fingerId, Input::kMouseFinger) << f.at;
            EXPECT_EQ(Input::GetTouch(0).phase, f.phase) << f.at;
            EXPECT_EQ(Input::GetTouch(0).position.x, f.x) << f.at;
        }
        EXPECT_FALSE(Input::GetMouseButton(0)) << "never also mouse button 0, or buttons press twice";
    }
    EXPECT_TRUE(Input::GetMouseButton(1)) << "the right button stays a mouse button";
    EXPECT_EQ(Input::mousePosition(), Vector3(90, 90, 0));
}

TEST(InputScriptTest, BrokenLinesGiveOneLineErrors) {
    struct Case {
        std::string line;
        std::string error;
    };
    // In the nested case 18 characters come before the first bracket and the object itself is
    // level 1, so bracket 512 opens level 513 at column 18 + 512 = 530. The line with 70000 spaces
    // is also bad JSON, yet must report its length, so length is checked before parsing. A newline
    // inside a field name is printed escaped, which keeps the message on one line.
    const Case cases[] = {
        {R"({"t":1,"touch":"begin")", "s.jsonl:2: invalid JSON at line 1, column 23"},
        {R"([1,2])", "s.jsonl:2: expected a JSON object"},
        {R"({"touch":"begin","x":1,"y":2})", "s.jsonl:2: missing time \"t\""},
        {R"({"t":-1,"key":"down","code":"A"})", "s.jsonl:2: time \"t\" must be a number of seconds >= 0"},
        {R"({"t":0.5,"key":"down","code":"A"})", "s.jsonl:2: time 0.5 is before the previous event's 1"},
        {R"({"t":2})", "s.jsonl:2: expected one of \"touch\", \"mouse\", \"key\", \"joystick\", \"click\""},
        {R"({"t":2,"key":"down","code":"A","click":"X"})", "s.jsonl:2: both \"key\" and \"click\" on one line"},
        {R"({"t":2,"touch":"press","x":1,"y":2})", "s.jsonl:2: \"touch\" must be one of begin, move, end, cancel"},
        {R"({"t":2,"touch":"begin","x":1})", "s.jsonl:2: missing \"y\""},
        {R"({"t":2,"touch":"begin","id":0.5,"x":1,"y":2})", "s.jsonl:2: \"id\" must be a whole number"},
        {R"({"t":2,"touch":"begin","x":1,"y":2,"z":3})", "s.jsonl:2: unknown field \"z\" for a touch event"},
        {R"({"t":2,"key":"down","code":"Spcae"})", "s.jsonl:2: unknown key code \"Spcae\""},
        {R"({"t":2,"key":"down"})", "s.jsonl:2: missing key name \"code\""},
        {R"({"t":2,"joystick":[1]})", "s.jsonl:2: \"joystick\" must be [horizontal, vertical]"},
        {R"({"t":2,"click":""})", "s.jsonl:2: \"click\" must be an object path"},
        {R"({"t":2,"mouse":"down","button":3,"x":0,"y":0})", "s.jsonl:2: \"button\" must be 0, 1 or 2"},
        {R"({"t":1e309,"key":"up","code":"A"})", "s.jsonl:2: number out of range at line 1, column 6"},
        {R"({"t":2,"joystick":)" + std::string(20000, '[') + std::string(20000, ']') + R"(,"x":1})",
         "s.jsonl:2: nested deeper than 512 levels at line 1, column 530"},
        {R"({"t":2,"key":"up","code":"A","line\nbreak":1})", "s.jsonl:2: unknown field \"line\\nbreak\" for a key event"},
        {"{\"t\":2," + std::string(70000, ' ') + "}", "s.jsonl:2: line longer than 65536 bytes"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto script = InputScript::Parse(std::string(R"({"t":1,"key":"up","code":"A"})") + "\n" + c.line, "s.jsonl", error);
        EXPECT_FALSE(script) << c.line;
        EXPECT_EQ(error, c.error);
    }
}

TEST(InputScriptTest, LoadsFromFileAndReportsMissingOnes) {
    std::string path = ::testing::TempDir() + "input_script_test.jsonl";
    {
        std::ofstream f(path);
        // One line ends in CR LF and the other in LF, and both must read. The press also leaves
        // out its button.
        f << "{\"t\":0,\"mouse\":\"down\",\"x\":3,\"y\":4}\r\n{\"t\":0.1,\"mouse\":\"move\",\"x\":5,\"y\":6}\n";
    }
    std::string error;
    auto script = InputScript::Load(path, error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events.size(), 2u);
    EXPECT_TRUE(script->events[0].down);
    EXPECT_EQ(script->events[0].position, Vector2(3, 4));
    EXPECT_TRUE(script->events[1].move);
    EXPECT_EQ(script->events[1].line, 2);
    std::remove(path.c_str());

    EXPECT_FALSE(InputScript::Load(path, error));
    EXPECT_EQ(error, path + ":0: cannot read " + path + " (No such file or directory)");
    // A folder or a device would read as nothing, or forever.
    for (std::string other : {::testing::TempDir(), std::string("/dev/zero")}) {
        EXPECT_FALSE(InputScript::Load(other, error)) << other;
        EXPECT_EQ(error, other + ":0: " + other + " is not a regular file");
    }
}

TEST(InputScriptTest, LinesUpToTheLimitAndWithoutAFinalNewlineRead) {
    // The fixed text is 28 characters and the closing brace one more, so taking off 29 brings the
    // line to exactly the limit.
    const std::string padded = "{\"t\":1,\"key\":\"up\",\"code\":\"A\"" + std::string(65536 - 29, ' ') + "}";
    ASSERT_EQ(padded.size(), 65536u);
    std::string error;
    auto script = InputScript::Parse("# comment\r\n\n" + padded + "\r\n" + R"({"t":2,"key":"down","code":"A"})", "s.jsonl", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events.size(), 2u);
    EXPECT_EQ(script->events[0].line, 3);
    EXPECT_EQ(script->events[1].line, 4);
    // One more space makes 65537 bytes, the shortest length refused.
    EXPECT_FALSE(InputScript::Parse(padded + " \n", "s.jsonl", error));
    EXPECT_EQ(error, "s.jsonl:1: line longer than 65536 bytes");
}

}  // namespace
