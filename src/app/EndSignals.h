#pragma once

namespace app {

// SIGINT, SIGTERM and SIGHUP end the run the way quitting does: the loop stops after the
// frame, the quit hooks run and the profile is saved. A second signal ends the process at
// once, for a save that hangs.
void CatchEndSignals();
bool EndSignalled();

}  // namespace app
