// The shipped first level drawn after 120 frames with SDL's offscreen driver, checked against
// where the same level's camera projects its objects.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <stb/stb_image.h>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneManager.h"
#include "platform/store/MemoryPrefsBackend.h"
#include "platform/store/PlayerPrefs.h"
#include "persistence/Profile.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

// Runs the game binary once for the whole suite and keeps its screenshot in static members; each
// test then loads the same level in this process to learn where the camera puts an object. The
// projection is of the level as just loaded, while the picture shows it 120 frames on, so the
// objects looked up must not have moved on screen by then.
class Level1Window : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = new fs::path(fs::temp_directory_path() / ("forecourt-level1-" + std::to_string(getpid())));
        fs::create_directories(*dir_);
        const std::string png = (*dir_ / "level1.png").string();
        // A leak report would make the exit status nonzero and fail every SetUp, so leak checking
        // is off for the child. FORECOURT_BINARY has to be a string literal, as it is joined to
        // the literals beside it.
        const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " FORECOURT_BINARY
                                " --fixed-step --frames 120 --data-dir " + (*dir_ / "data").string() + " --screenshot " + png + " >/dev/null 2>&1";
        status_ = std::system(cmd.c_str());
        int channels = 0;
        // The last argument asks for three channels whatever the PNG holds, and the 3 bytes per
        // pixel in At rely on it. If loading fails, data is null, pixels_ stays null and SetUp
        // stops each test before its body reads a pixel.
        unsigned char* data = stbi_load(png.c_str(), &w_, &h_, &channels, 3);
        if (data) pixels_ = new std::vector<unsigned char>(data, data + static_cast<size_t>(w_) * h_ * 3);
        stbi_image_free(data);
    }
    static void TearDownTestSuite() {
        fs::remove_all(*dir_);
        delete dir_;
        delete pixels_;
    }
    void SetUp() override {
        ASSERT_EQ(status_, 0);
        ASSERT_NE(pixels_, nullptr);
        ASSERT_EQ(w_, 1280);
        engine::Debug::SetEcho(false);
        engine::Screen::SetResolution(1280, 720);
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefsBackend>());
        std::string error;
        ASSERT_TRUE(engine::SceneManager::SetContentRoot(FORECOURT_ASSETS_DIR, error)) << error;
        ASSERT_TRUE(engine::SceneManager::LoadSceneImmediate("Level 1"));
        camera_ = engine::Camera::main();
        ASSERT_NE(camera_, nullptr);
    }
    void TearDown() override {
        // Flushed while the memory backend is still in place, before the next line takes it away.
        game::Profile::Flush();
        engine::PlayerPrefs::SetBackend(nullptr);
        engine::Debug::SetEcho(true);
    }
    static Rgb At(int x, int y) {
        // Screen points count y up from the bottom, image rows count down from the top: y = 0
        // reads row 719 of a 720-row picture. Nothing is range-checked here; Count clamps its box
        // first.
        const size_t i = (static_cast<size_t>(h_ - 1 - y) * w_ + x) * 3;
        return {(*pixels_)[i], (*pixels_)[i + 1], (*pixels_)[i + 2]};
    }
    // A missing object fails the test but does not end it: the caller gets a zero vector and goes
    // on.
    engine::Vector3 Project(const char* path) {
        engine::GameObject* go = engine::GameObject::Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? camera_->WorldToScreenPoint(go->transform().position()) : engine::Vector3{};
    }
    // Counts the pixels in the box that satisfy pred. x1 and y1 are exclusive, and a box wholly
    // outside the picture counts 0.
    template <class F>
    static int Count(int x0, int y0, int x1, int y1, F pred) {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }

    static inline fs::path* dir_ = nullptr;
    static inline int status_ = -1, w_ = 0, h_ = 0;
    static inline std::vector<unsigned char>* pixels_ = nullptr;
    engine::World world_;
    engine::Camera* camera_ = nullptr;
};

TEST_F(Level1Window, TheGroundFillsMostOfTheFrame) {
    auto grass = [](Rgb p) { return p.g > p.r + 25 && p.g > p.b + 25; };
    auto paving = [](Rgb p) { return std::abs(p.r - p.g) < 16 && std::abs(p.g - p.b) < 20 && p.r > 50 && p.r < 200; };
    const int ground = Count(0, 0, 1280, 720, [&](Rgb p) { return grass(p) || paving(p); });
    // 70 percent of the 921600 pixels, which is 645120.
    EXPECT_GT(ground, 1280 * 720 * 7 / 10);
    EXPECT_GT(Count(0, 0, 1280, 720, grass), Count(0, 0, 1280, 720, [](Rgb p) { return p.b > p.r + 40; }))
        << "more grass than anything blue";
}

TEST_F(Level1Window, ThePlayerAndTheFirstBuildSpotAreWhereTheCameraPutsThem) {
    const engine::Vector3 player = Project("Player/Body");
    // The box is 12 by 12 pixels around the projected point, so 61 matches out of 144 are enough.
    int blue = Count(static_cast<int>(player.x) - 6, static_cast<int>(player.y) - 6, static_cast<int>(player.x) + 6,
                     static_cast<int>(player.y) + 6, [](Rgb p) { return p.b > 150 && p.r < 100; });
    EXPECT_GT(blue, 60) << "the player's blue body";
    const engine::Vector3 spot = Project("Spots/Pump 1/Price/Marker");
    int orange = Count(static_cast<int>(spot.x) - 6, static_cast<int>(spot.y) - 6, static_cast<int>(spot.x) + 6,
                       static_cast<int>(spot.y) + 6, [](Rgb p) { return p.r > 200 && p.g > 120 && p.g < 200 && p.b < 140; });
    EXPECT_GT(orange, 60) << "the first pump's orange build spot";
}

TEST_F(Level1Window, TheTanksChineseLabelIsDrawnAtItsAnchor) {
    const engine::Vector3 label = Project("Station/Tank 1/Label/Text");
    auto yellow = [](Rgb p) { return p.r > 200 && p.g > 170 && p.b < 90; };
    const int x = static_cast<int>(label.x), y = static_cast<int>(label.y);
    EXPECT_GT(Count(x - 60, y - 30, x + 60, y + 30, yellow), 40) << "已满 in yellow";
    // y grows upwards, so this box starts 80 pixels above the anchor, clear of the first one,
    // which ends at 30.
    EXPECT_EQ(Count(x - 60, y + 80, x + 60, y + 140, yellow), 0) << "and nothing of it far above";
}

}  // namespace
