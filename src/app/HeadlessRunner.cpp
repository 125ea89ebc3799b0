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
#include "platform/core/World.h"
#include "platform/reflect/Json.h"

namespace app {

int RunHeadless(const Options& options, BalanceLog* balance) {
    using clock = std::chrono::steady_clock;
    engine::World& world = engine::World::current();
    CatchEndSignals();

    const float dt = 1.0f / 60.0f;
    FrameStats logic;
    int64_t frames = 0;
    while (!EndSignalled() && !world.quitRequested()) {
        if (options.frames && frames >= *options.frames) break;
        if (options.seconds && engine::Time::unscaledTimeAsDouble + 1e-9 >= *options.seconds) break;
        auto start = clock::now();
        world.Step(dt);
        logic.Add(std::chrono::duration<double, std::milli>(clock::now() - start).count());
        ++frames;
        if (balance && frames % 600 == 0) balance->Sample(engine::Time::timeAsDouble);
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
