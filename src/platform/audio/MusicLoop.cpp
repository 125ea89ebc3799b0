#include "platform/audio/MusicLoop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;

double Hz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

// Writes into the loop modulo its length: a note that rings past the end sounds at the start.
class Track {
public:
    Track(std::vector<float>& out, int rate) : out_(out), rate_(rate) {}

    // A sine with an attack and an exponential fall; `release` seconds of fade at the end.
    // A rotating phasor instead of sin() per sample: the pad alone is millions of samples.
    void Sine(int start, double seconds, double freq, double volume, double attack, double fall, double release = 0.05) {
        const int count = static_cast<int>(seconds * rate_);
        const double step = kTwoPi * freq / rate_;
        const double cs = std::cos(step), sn = std::sin(step);
        const double drop = fall > 0.0 ? std::exp(-1.0 / (fall * rate_)) : 1.0;
        double c = 1.0, s = 0.0, decay = 1.0;
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate_;
            double env = decay;
            decay *= drop;
            if (attack > 0.0 && t < attack) env *= t / attack;
            const double left = seconds - t;
            if (release > 0.0 && left < release) env *= left / release;
            Add(start + i, volume * env * s);
            const double c2 = c * cs - s * sn;
            s = s * cs + c * sn;
            c = c2;
        }
    }

    // Bright noise (each sample minus the last) for hats and the snare's rattle.
    void Noise(int start, double seconds, double volume, double fall, uint32_t& seed) {
        const int count = static_cast<int>(seconds * rate_);
        const double drop = std::exp(-1.0 / (fall * rate_));
        double last = 0.0, env = volume * 0.5;
        for (int i = 0; i < count; ++i) {
            seed = seed * 1664525u + 1013904223u;
            const double n = static_cast<double>(seed >> 8) / static_cast<double>(1u << 23) - 1.0;
            Add(start + i, env * (n - last));
            env *= drop;
            last = n;
        }
    }

    // A kick: a sine that drops from about 120 Hz to 48 Hz as it fades.
    void Kick(int start, double volume) {
        const int count = static_cast<int>(0.22 * rate_);
        double phase = 0.0;
        for (int i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate_;
            const double freq = 48.0 + 72.0 * std::exp(-t / 0.03);
            Add(start + i, volume * std::exp(-t / 0.07) * std::sin(phase));
            phase += kTwoPi * freq / rate_;
        }
    }

private:
    void Add(int at, double v) { out_[static_cast<size_t>(at % static_cast<int>(out_.size()))] += static_cast<float>(v); }

    std::vector<float>& out_;
    int rate_;
};

struct Chord {
    int bass;      // MIDI note, second octave
    int tones[3];  // pad voicing around middle C
};

// C, G, Am, F twice, the last bar on G so the loop leans back into C.
constexpr Chord kChords[MusicLoop::kBars] = {
    {36, {60, 64, 67}}, {43, {59, 62, 67}}, {45, {57, 60, 64}}, {41, {57, 60, 65}},
    {36, {60, 64, 67}}, {43, {59, 62, 67}}, {41, {57, 60, 65}}, {43, {59, 62, 67}},
};

struct Note {
    int bar, eighth, midi, eighths;
};

// The tune, on the major pentatonic so it sits over every chord.
constexpr Note kMelody[] = {
    {0, 0, 76, 2}, {0, 2, 79, 2}, {0, 4, 81, 1}, {0, 5, 79, 1}, {0, 6, 76, 2},
    {1, 0, 74, 3}, {1, 3, 76, 1}, {1, 4, 74, 2}, {1, 6, 67, 2},
    {2, 0, 72, 2}, {2, 2, 76, 2}, {2, 4, 81, 3}, {2, 7, 79, 1},
    {3, 0, 81, 2}, {3, 2, 79, 1}, {3, 3, 76, 1}, {3, 4, 74, 2}, {3, 6, 72, 2},
    {4, 0, 76, 1}, {4, 1, 79, 1}, {4, 2, 84, 2}, {4, 4, 81, 2}, {4, 6, 79, 2},
    {5, 0, 79, 2}, {5, 2, 74, 2}, {5, 4, 76, 1}, {5, 5, 74, 1}, {5, 6, 67, 2},
    {6, 0, 81, 3}, {6, 3, 84, 1}, {6, 4, 81, 2}, {6, 6, 79, 2},
    {7, 0, 74, 2}, {7, 2, 76, 2}, {7, 4, 79, 4},
};

}  // namespace

std::vector<float> MusicLoop::Render(int rate) {
    std::vector<float> out(static_cast<size_t>(LoopSamples(rate)), 0.0f);
    Track track(out, rate);
    const int beat = SamplesPerBeat(rate);
    const int eighth = beat / 2;
    const int bar = beat * kBeatsPerBar;
    const double beatSeconds = 60.0 / kBeatsPerMinute;
    uint32_t seed = 0x2545F491u;

    for (int b = 0; b < kBars; ++b) {
        const Chord& chord = kChords[b];
        const int at = b * bar;
        // Pad: two slightly detuned sines per tone, swelling in over the bar.
        for (int tone : chord.tones)
            for (double detune : {0.998, 1.002})
                track.Sine(at, beatSeconds * 4.2, Hz(tone) * detune, 0.045, 0.35, 0.0, 0.5);
        // Bass: root, root, fifth, octave on a bouncing eighth pattern.
        const int steps[4] = {0, 3, 4, 6};
        const int notes[4] = {chord.bass, chord.bass, chord.bass + 7, chord.bass + 12};
        for (int i = 0; i < 4; ++i) {
            track.Sine(at + steps[i] * eighth, beatSeconds * 0.9, Hz(notes[i]), 0.30, 0.004, 0.18);
            track.Sine(at + steps[i] * eighth, beatSeconds * 0.9, Hz(notes[i]) * 2.0, 0.08, 0.004, 0.09);
        }
        // Drums: kick on one and three, snare on two and four, hats on the off-beats.
        for (int q = 0; q < kBeatsPerBar; ++q) {
            const int onBeat = at + q * beat;
            if (q % 2 == 0) track.Kick(onBeat, 0.55);
            else {
                track.Noise(onBeat, 0.16, 0.22, 0.045, seed);
                track.Sine(onBeat, 0.12, 190.0, 0.10, 0.002, 0.04);
            }
            track.Noise(onBeat + eighth, 0.05, 0.10, 0.012, seed);
        }
    }
    // Melody: a mallet, a sine with a short bright overtone.
    for (const Note& n : kMelody) {
        const int at = n.bar * bar + n.eighth * eighth;
        const double seconds = std::max(0.35, n.eighths * beatSeconds / 2.0 + 0.25);
        track.Sine(at, seconds, Hz(n.midi), 0.26, 0.003, 0.32);
        track.Sine(at, 0.25, Hz(n.midi) * 4.0, 0.05, 0.001, 0.05);
    }

    float peak = 0.0f;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    if (peak > 0.0f)
        for (float& s : out) s *= 0.9f / peak;
    return out;
}

AudioClipPtr MusicLoop::Make(const std::string& name) {
    // Tens of milliseconds of synthesis: made when the tune is first heard, not when a scene
    // that holds it loads.
    return std::make_shared<const AudioClip>(name, LoopSamples(AudioClip::kSampleRate), AudioClip::kSampleRate,
                                             [] { return Render(AudioClip::kSampleRate); });
}

}  // namespace engine
