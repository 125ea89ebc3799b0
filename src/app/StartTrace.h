#pragma once

namespace app {

// FORECOURT_START_TRACE=1 prints, on stderr, the milliseconds since the process started and
// the peak memory so far at each step of a windowed start, to see where the first frame waits.
void StartMark(const char* step);

// Milliseconds since the process started, and the peak resident memory (KB) so far.
double SinceProcessStartMs();
long PeakKb();

}  // namespace app
