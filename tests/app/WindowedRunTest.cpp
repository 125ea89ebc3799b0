// Whole windowed runs of the test scene, drawn with SDL's offscreen driver (no display
// needed), checked by their screenshots.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/reflect/Json.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;

// An exit code of -1 means that the process could not be started or did not exit normally, so it
// can't be mistaken for the 0 or 2 the tests expect.
struct GameRun {
    int exitCode = -1;
    std::string out;
};

// Runs the game through the shell and waits for it to end. The env text goes in front of the
// command, so it can be variable assignments or a whole "env -u" call, and error output is merged
// into out.
GameRun RunGame(const std::string& args, const std::string& env = "SDL_VIDEODRIVER=offscreen") {
    // Mesa's software rasteriser keeps a few hundred bytes for the life of the process, which
    // LeakSanitizer reports from unnamed JIT frames; our own leaks are checked in-process.
    const std::string cmd = env + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " FORECOURT_BINARY " " + args + " 2>&1";
    GameRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // The pipe is read to its end before pclose, because a child with much to print would
    // otherwise block on a full pipe.
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
    const int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

struct Pixel {
    int r, g, b;
};

class Screenshot {
public:
    explicit Screenshot(const std::string& path) {
        // Asking for 3 components gives packed RGB whatever the file holds, while channels
        // receives the file's own count. If loading fails, pixels stays empty and the size checks
        // in SetUp stop the test before At is used.
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
        if (data) pixels.assign(data, data + static_cast<size_t>(width) * height * 3);
        stbi_image_free(data);
    }
    // x right, y up from the bottom, as the engine counts screen pixels.
    Pixel At(int x, int y) const {
        // The file's rows run from the top, so y is flipped: in a 720-pixel-high image y = 0 reads
        // row 719. At does no range check of its own; Count makes one before each call.
        const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Counts the pixels in the rectangle that satisfy pred. The edges are cut to whole pixels, the
    // right and top ones are excluded, and parts outside the image are ignored.
    template <class F> int Count(engine::Rect r, F pred) const {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                if (x >= 0 && y >= 0 && x < width && y < height && pred(At(x, y))) ++n;
        return n;
    }
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> pixels;
};

bool Whiteish(Pixel p) { return p.r > 200 && p.g > 200 && p.b > 200; }

class WindowedRun : public ::testing::Test {
protected:
    // The game is run once for the whole suite, and the tests only read its output, screenshot and
    // dump. The process id in the directory name keeps test processes running at the same time
    // apart.
    static void SetUpTestSuite() {
        dir_ = new fs::path(fs::temp_directory_path() / ("forecourt-window-" + std::to_string(getpid())));
        fs::create_directories(*dir_);
        const std::string png = (*dir_ / "scene.png").string();
        run_ = new GameRun(RunGame("--assets " FORECOURT_FIXTURES_DIR "/window-scene --data-dir " + (*dir_ / "data").string() +
                               " --frames 12 --screenshot " + png + " --report --dump " + (*dir_ / "dump.json").string()));
        // RunGame returns only after the game has exited, so the screenshot is complete by now.
        shot_ = new Screenshot(png);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
        delete run_;
        delete shot_;
    }
    // Runs before each test, so a failed game run shows up in every one of them with its output.
    // The screen is set to the screenshot's 1280 x 720, which lets projected points and rectangles
    // serve directly as pixel coordinates.
    void SetUp() override {
        ASSERT_EQ(run_->exitCode, 0) << run_->out;
        ASSERT_EQ(shot_->width, 1280);
        ASSERT_EQ(shot_->height, 720);
        // The same scene, loaded here without a window, tells where things should appear.
        engine::Screen::SetResolution(1280, 720);
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_FIXTURES_DIR "/window-scene", error)) << error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Main"));
        camera_ = engine::Camera::main();
        ASSERT_NE(camera_, nullptr);
    }
    // An unknown name fails the test but returns a zero vector, so the caller carries on without
    // touching a null object.
    engine::Vector3 Project(const char* object) {
        engine::GameObject* go = engine::GameObject::Find(object);
        EXPECT_NE(go, nullptr) << object;
        return go ? camera_->WorldToScreenPoint(go->transform().position()) : engine::Vector3{};
    }
    engine::Rect RectOf(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<engine::RectTransform>()->GetScreenRect() : engine::Rect{};
    }

    // Static because the suite's setup creates them once, whereas world_ and camera_ are new for
    // each test.
    static fs::path* dir_;
    static GameRun* run_;
    static Screenshot* shot_;
    engine::World world_;
    engine::Camera* camera_ = nullptr;
};

fs::path* WindowedRun::dir_ = nullptr;
GameRun* WindowedRun::run_ = nullptr;
Screenshot* WindowedRun::shot_ = nullptr;

TEST_F(WindowedRun, GroundColourDominatesTheFrame) {
    // A pixel counts as green when green leads both other channels by more than 30, which allows
    // for shading. More than 460800 of the 921600 pixels must qualify.
    const int green = shot_->Count({0, 0, 1280, 720}, [](Pixel p) { return p.g > p.r + 30 && p.g > p.b + 30; });
    EXPECT_GT(green, 1280 * 720 / 2);
}

TEST_F(WindowedRun, BoxesAppearWhereTheCameraProjectsThem) {
    const engine::Vector3 red = Project("Red Box");
    const Pixel p = shot_->At(static_cast<int>(red.x), static_cast<int>(red.y));
    EXPECT_GT(p.r, 150);
    EXPECT_LT(p.g, 80);
    EXPECT_LT(p.b, 80);
    const engine::Vector3 blue = Project("Blue Box");
    const Pixel q = shot_->At(static_cast<int>(blue.x), static_cast<int>(blue.y));
    EXPECT_GT(q.b, 150);
    EXPECT_LT(q.r, 80);
}

TEST_F(WindowedRun, WorldTextIsDrawnAroundItsAnchor) {
    const engine::Vector3 sign = Project("Sign");
    // Three ideographs 3 units tall, centred on the anchor: a band about 300 x 100 pixels.
    const int white = shot_->Count({sign.x - 150, sign.y - 50, 300, 100}, Whiteish);
    // Strokes cover only part of the band, so one twelfth is enough: more than 2500 of its 30000
    // pixels.
    EXPECT_GT(white, 300 * 100 / 12);
    // This strip starts 80 pixels above the anchor, clear of the 50 that the text band reaches,
    // and catches text that is too large or placed too high.
    EXPECT_EQ(shot_->Count({sign.x - 150, sign.y + 80, 300, 60}, Whiteish), 0);  // nothing beyond it
}

TEST_F(WindowedRun, ButtonsShowTheirLabelsAndState) {
    const engine::Rect start = RectOf("Canvas/Panel/Start Button");
    const int label = shot_->Count(start, Whiteish);
    const int face = shot_->Count(start, [](Pixel p) { return p.b > 180 && p.r < 100; });
    // The two limits differ because thin letters fill little of the button: over 4% must be
    // whitish, while over half must be the blue face.
    EXPECT_GT(label, static_cast<int>(start.width * start.height) / 25);
    EXPECT_GT(face, static_cast<int>(start.width * start.height) / 2);
    // The locked button is grey: no saturated blue anywhere on it.
    const engine::Rect locked = RectOf("Canvas/Panel/Locked Button");
    EXPECT_EQ(shot_->Count(locked, [](Pixel p) { return p.b > p.r + 40; }), 0);
    // The label is told from the face by being lighter, and it must be nearly neutral, with red
    // and blue less than 12 apart.
    EXPECT_GT(shot_->Count(locked, [](Pixel p) { return p.r > 150 && std::abs(p.r - p.b) < 12; }), 100);  // its label
}

TEST_F(WindowedRun, ReportHasLogicAndRenderFrameTimesAndTheDumpIsWritten) {
    // Other output may come before the report, so parsing starts at the first brace. Parsing is
    // told not to throw, and bad text comes back as a discarded value for the next check to catch.
    const size_t start = run_->out.find('{');
    ASSERT_NE(start, std::string::npos) << run_->out;
    const engine::Json report = engine::Json::parse(run_->out.substr(start), nullptr, false);
    ASSERT_FALSE(report.is_discarded()) << run_->out;
    EXPECT_EQ(report["frames"], 12);
    EXPECT_EQ(report["scene"], "Main");
    for (const char* part : {"logic", "render"})
        for (const char* figure : {"mean", "p50", "p99"}) EXPECT_TRUE(report["frameMs"][part].contains(figure)) << part << figure;
    EXPECT_TRUE(fs::exists(*dir_ / "dump.json") && fs::file_size(*dir_ / "dump.json") > 0) << "--dump holds for windowed runs too";
}

TEST(WindowedStart, WithoutADisplayPointsToHeadless) {
    // All three variables are removed, including the driver choice, so that neither the desktop
    // running the tests nor a setting inherited from it can supply a display.
    const GameRun r = RunGame("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.out.find("no display"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}

TEST(WindowedStart, MissingFontIsOneClearLine) {
    const GameRun r = RunGame("--frames 1 --font /nowhere/font.ttf", "SDL_VIDEODRIVER=offscreen");
    EXPECT_EQ(r.exitCode, 2);
    // The comparison is exact and covers both output streams, so one extra line of logging would
    // fail it.
    EXPECT_EQ(r.out, "forecourt: font not found: /nowhere/font.ttf (from --font)\n");
}

}  // namespace
