#pragma once
#include <cstdint>

#include "platform/reflect/Json.h"

namespace app {

// The game's state for --report (scene, level, dollars, statistics, game state); read it
// before the World shuts down.
engine::Json GameSummary();

// The --report document: the game summary, how long the run was, and frame times.
engine::Json RunReport(engine::Json game, int64_t frames, double gameSeconds, bool interrupted, engine::Json frameMs);

}  // namespace app
