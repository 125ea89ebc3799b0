#pragma once
#include <string>

#include "app/BalanceLog.h"
#include "app/CommandLine.h"

namespace app {

// Runs the game without a window on a virtual clock of 1/60 s per frame, as fast as the CPU
// allows, until the frame or time bound, a quit request or an interrupt; samples the balance
// log every 10 game seconds when one is given. Returns the exit code.
int RunHeadless(const Options& options, BalanceLog* balance = nullptr);

}  // namespace app
