#pragma once
#include <cstdint>

#include "platform/reflect/Json.h"

namespace app {

// Records every build spot bought (its save key, cost and the game second) and every victory
// (the level won and the second) from now on, for the report's timeline.
void StartTimeline();

// The game's state for --report (scene, level, dollars, statistics, game state); read it
// before the World shuts down.
engine::Json GameSummary();

// The --report document: the game summary, how long the run was, and frame times.
engine::Json RunReport(engine::Json game, int64_t frames, double gameSeconds, bool interrupted, engine::Json frameMs);

}  // namespace app
