#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// The background tune, made in code: eight bars of a bright pop progression with bass, pad,
// a mallet melody and light drums. Every tail that runs past the end is folded back onto the
// start, so the clip loops without a seam.
class MusicLoop {
public:
    static constexpr int kBeatsPerMinute = 105;
    static constexpr int kBars = 8;
    static constexpr int kBeatsPerBar = 4;

    // Samples per beat: a whole number at the clip rate, so bars and the loop fall on samples.
    static constexpr int SamplesPerBeat(int rate) { return rate * 60 / kBeatsPerMinute; }
    static constexpr int LoopSamples(int rate) { return SamplesPerBeat(rate) * kBeatsPerBar * kBars; }

    // Mono samples of one loop, peak at 0.9.
    static std::vector<float> Render(int rate = AudioClip::kSampleRate);
    static AudioClipPtr Make(const std::string& name);
};

}  // namespace engine
