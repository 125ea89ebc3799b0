/*
 * Tests how raw input turns into the per-frame state that behaviours read. Feed calls queue
 * changes in the static Input class and the start of the next frame applies them, so the usual
 * pattern is feed, step, then read. Changes that would hide each other within one frame, such as a
 * press and its release, are spread over consecutive frames. The last test runs without a world
 * and calls BeginFrame itself.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

using namespace engine;

namespace {

// Writes what FixedUpdate and Update of each frame saw of the Space key and the mouse.
struct Probe : Behaviour {
    std::vector<std::string> seen;
    // An entry is the frame number, F or U for the calling method, then the states in a fixed
    // order: 2F down held means that FixedUpdate of frame 2 saw the press.
    void Note(const char* where) {
        std::string s = std::to_string(Time::frameCount) + where;
        if (Input::GetKeyDown(KeyCode::Space)) s += " down";
        if (Input::GetKey(KeyCode::Space)) s += " held";
        if (Input::GetKeyUp(KeyCode::Space)) s += " up";
        if (Input::GetMouseButtonDown(0)) s += " mdown";
        seen.push_back(s);
    }
    void FixedUpdate() override { Note("F"); }
    void Update() override { Note("U"); }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Debug::SetEcho(false); }
    World world;
    InputSystem input;
    // One fixed step per frame keeps the journal short.
    static constexpr float kFrame = 0.02f;
};

TEST_F(InputTest, PressIsDownInFixedUpdateAndUpdateOfItsFrameOnly) {
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    world.Step(kFrame);  // 1
    // Fed between steps, so it belongs to frame 2: down in that frame alone, then held until the
    // release fed before frame 4.
    Input::FeedKey(KeyCode::Space, true);
    world.Step(kFrame);  // 2
    world.Step(kFrame);  // 3
    Input::FeedKey(KeyCode::Space, false);
    world.Step(kFrame);  // 4
    world.Step(kFrame);  // 5
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"1F", "1U", "2F down held", "2U down held", "3F held", "3U held",
                                                     "4F up", "4U up", "5F", "5U"}));
}

TEST_F(InputTest, TapWithinOneFrameShowsDownThenUpOnConsecutiveFrames) {
    auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
    Input::FeedKey(KeyCode::Space, true);
    // The release waits for frame 2. Applied together with the press, it would leave the key
    // already up when frame 1 reads it.
    Input::FeedKey(KeyCode::Space, false);
    Input::FeedMouseButton(0, true, {5, 5});
    Input::FeedMouseButton(0, false, {5, 5});
    world.RunFrames(3, kFrame);
    EXPECT_EQ(probe->seen,
              (std::vector<std::string>{"1F down held mdown", "1U down held mdown", "2F up", "2U up", "3F", "3U"}));
}

// Feeds the key from inside frame 1 and asks for it right after, so a change that took effect at
// once would put a 1 in downFrames.
struct Feeder : Behaviour {
    void Update() override {
        if (Time::frameCount == 1) Input::FeedKey(KeyCode::W, true);
        downFrames += Input::GetKeyDown(KeyCode::W) ? std::to_string(Time::frameCount) : "";
    }
    std::string downFrames;
};

TEST_F(InputTest, InputFedDuringAFrameArrivesInTheNext) {
    auto* feeder = GameObject::Create("feeder")->AddComponent<Feeder>();
    world.RunFrames(3, kFrame);
    EXPECT_EQ(feeder->downFrames, "2");
    EXPECT_TRUE(Input::GetKey(KeyCode::W));
}

TEST_F(InputTest, TouchGoesThroughItsPhasesAndLeavesAfterEnding) {
    Input::FeedTouch(3, TouchPhase::Began, {10, 20});
    Input::FeedTouch(3, TouchPhase::Moved, {15, 20});  // waits: the finger began this frame
    world.Step(kFrame);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));

    Input::FeedTouch(3, TouchPhase::Moved, {18, 24});  // coalesces with the waiting move
    world.Step(kFrame);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(18, 24));
    // Measured from the last position shown, (10, 20), to (18, 24); the replaced move to (15, 20)
    // leaves no trace.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(8, 4));

    world.Step(kFrame);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2::zero);

    Input::FeedTouch(3, TouchPhase::Ended, {18, 24});
    Input::FeedTouch(3, TouchPhase::Began, {50, 50});  // the same finger again, next frame
    world.Step(kFrame);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world.Step(kFrame);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(50, 50));
    // With one touch present, index 5 is out of range and gives a touch whose finger is -1.
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1);
}

TEST_F(InputTest, SecondFingerKeepsItsOwnOrderAndPhase) {
    Input::FeedTouch(0, TouchPhase::Began, {1, 1});
    world.Step(kFrame);
    Input::FeedTouch(1, TouchPhase::Began, {2, 2});
    world.Step(kFrame);
    ASSERT_EQ(Input::touchCount(), 2);
    // The first finger had no event in this frame, so it turns stationary and keeps index 0 while
    // the new one begins.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
}

}  // namespace

// Frames that change no key or button skip clearing them; random presses, releases, repeats
// and several changes in one frame must read the same as when every frame clears all.
TEST(InputClearTest, FramesThatSkipClearingReadAsFramesThatClear) {
    const KeyCode keys[] = {KeyCode::Space, KeyCode::A, KeyCode::Escape, KeyCode::LeftArrow};
    auto journal = [&](bool skip, unsigned seed) {
        // True clears only after a change, false clears on every frame. Both runs draw the same
        // events from the same seed, so their texts can be compared whole.
        Input::clearOnlyAfterChanges = skip;
        // Input is static, so it is reset before and after a run to keep held keys from leaking
        // into the next.
        Input::Reset();
        std::mt19937 rng(seed);
        std::string out;
        for (int frame = 0; frame < 400; ++frame) {
            // No world is running here, so the frame count is advanced by hand.
            ++Time::frameCount;
            // Mostly quiet frames, now and then a burst of changes.
            const int events = rng() % 4 == 0 ? static_cast<int>(rng() % 4) : 0;
            // A quarter of the frames draw 0 to 3 changes, so about 13 in 16 stay empty, and one
            // key may change more than once in a frame.
            for (int e = 0; e < events; ++e) {
                if (rng() % 3 == 0) Input::FeedMouseButton(static_cast<int>(rng() % 3), rng() % 2 == 0, {});
                else Input::FeedKey(keys[rng() % std::size(keys)], rng() % 2 == 0);
            }
            Input::BeginFrame();
            for (KeyCode k : keys)
                out += std::to_string(Input::GetKey(k)) + std::to_string(Input::GetKeyDown(k)) + std::to_string(Input::GetKeyUp(k));
            for (int b = 0; b < 3; ++b)
                out += std::to_string(Input::GetMouseButton(b)) + std::to_string(Input::GetMouseButtonDown(b)) +
                       std::to_string(Input::GetMouseButtonUp(b));
            out += std::to_string(Input::anyKeyDown()) + "|";
        }
        Input::clearOnlyAfterChanges = true;
        Input::Reset();
        return out;
    };
    for (unsigned seed : {1u, 2u, 3u}) EXPECT_EQ(journal(true, seed), journal(false, seed)) << "seed " << seed;
}
