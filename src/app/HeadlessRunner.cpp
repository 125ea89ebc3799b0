#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>

#include "app/BalanceLog.h"
#include "app/EndSignals.h"
#include "app/FrameStats.h"
#include "app/RunReport.h"
#include "platform/content/SceneDump.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/fx/Rope.h"
#include "platform/reflect/Json.h"

namespace app {

int RunHeadless(const Options& options, BalanceLog* balance) {
    using clock = std::chrono::steady_clock;
    engine::World& world = engine::World::current();
    CatchEndSignals();
    // Nothing is drawn here, so hoses and cables need not swing, nor animations play.
    struct Undrawn {
        Undrawn() { engine::Rope::drawn = engine::Animator::drawn = false; }
        ~Undrawn() { engine::Rope::drawn = engine::Animator::drawn = true; }
    } undrawn;

    const float dt = 1.0f / 60.0f;
    FrameStats logic;
    int64_t frames = 0;
    // One clock read a frame: a frame's end starts the next one's time. Reading the clock
    // costs more than the loop's own checks, which the figure takes in.
    auto start = clock::now();
    while (!EndSignalled() && !world.quitRequested()) {
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && engine::Time::unscaledTimeAsDouble + 1e-9 >= *options.seconds) break;
        world.Step(dt);
        const auto end = clock::now();
        logic.Add(std::chrono::duration<double, std::milli>(end - start).count());
        start = end;
        ++frames;
        if (balance && frames % 600 == 0) {
            balance->Sample(engine::Time::timeAsDouble);
            start = clock::now();  // writing the sample is not the next frame's work
        }
    }
    if (balance) balance->Sample(engine::Time::timeAsDouble);
    engine::Json game = GameSummary();
    double gameSeconds = engine::Time::timeAsDouble;
    std::string dumpError;
    bool dumped = options.dumpPath.empty() || engine::SceneDump::Write(options.dumpPath, dumpError);
    world.Shutdown();
    if (!dumped) {
        std::fprintf(stderr, "forecourt: %s\n", dumpError.c_str());
        return 1;
    }

    if (options.report) {
        engine::Json r = RunReport(game, frames, gameSeconds, EndSignalled(), engine::Json::object({{"logic", logic.ToJson()}}));
        std::printf("%s\n", r.dump(2).c_str());
    }
    return 0;
}

}  // namespace app
