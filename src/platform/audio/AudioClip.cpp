/*
 * Turns tone recipes into mono samples and holds them in clips. Synthesize works out the length at
 * once but leaves the rendering to a function that data() runs on first use, so length and sample
 * count are known before any sample exists. Render adds each tone onto a shared buffer, and the
 * sum is clamped at the end.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// Its own generator, so synthesizing clips never disturbs the game's seeded Random.
struct NoiseSource {
    uint32_t state = 0x9E3779B9u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits fit a float exactly and map to -1 up to just below 1. Each Render starts
        // from the same seed, so a noise clip sounds the same every time.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// Expects phase in [0, 1). The triangle starts at -1, peaks at 1 halfway and falls back. Only
// noise uses held and lastPhase, which the caller keeps between samples.
float Wave(EWaveform w, float phase, float& held, float& lastPhase, NoiseSource& noise) {
    switch (w) {
        case EWaveform::Sine: return std::sin(2.0f * Mathf::PI * phase);
        case EWaveform::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case EWaveform::Triangle: return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case EWaveform::Saw: return 2.0f * phase - 1.0f;
        case EWaveform::Noise:
            // New level each time the phase wraps: sample-and-hold noise.
            if (phase < lastPhase) held = noise.Next();
            lastPhase = phase;
            return held;
    }
    return 0.0f;
}

void Render(const Tone& t, std::vector<float>& out, int rate) {
    const int begin = static_cast<int>(std::lround(std::max(0.0f, t.delay) * rate));
    const int count = static_cast<int>(std::lround(std::max(0.0f, t.duration) * rate));
    NoiseSource noise;
    float held = noise.Next(), lastPhase = 0.0f;
    double phase = 0.0;
    for (int i = 0; i < count && begin + i < static_cast<int>(out.size()); ++i) {
        const float s = static_cast<float>(i) / rate;
        // Runs from 0 on the first sample to 1 on the last, so the sweep lands on endFrequency; a
        // single sample would divide by zero.
        const float u = count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f;
        const float freq = t.startFrequency + (t.endFrequency - t.startFrequency) * u;
        float env = 1.0f;
        if (t.attack > 0.0f && s < t.attack) env = s / t.attack;
        const float left = t.duration - s;
        // The smaller of the two fades wins where they overlap. With a duration of 0.2 s and a
        // decay of 0.05 s, the level at 0.175 s is half.
        if (t.decay > 0.0f && left < t.decay) env = std::min(env, std::max(0.0f, left / t.decay));
        out[begin + i] += t.volume * env * Wave(t.waveform, static_cast<float>(phase), held, lastPhase, noise);
        // Adding up phase step by step keeps the wave continuous while the frequency changes;
        // dropping whole cycles gives noise the wrap it watches for.
        phase += freq / rate;
        phase -= std::floor(phase);
    }
}

float EndOf(const Tone& t) { return std::max(0.0f, t.delay) + std::max(0.0f, t.duration); }

}  // namespace

// The count is read from data_, which is declared earlier and so already filled; samples has been
// moved from by then.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int frequency)
    : name_(std::move(name)), data_(std::move(samples)), count_(static_cast<int>(data_.size())), frequency_(frequency) {}

AudioClip::AudioClip(std::string name, int samples, int frequency, Maker make)
    : name_(std::move(name)), make_(std::move(make)), count_(std::max(0, samples)), frequency_(frequency) {}

const std::vector<float>& AudioClip::data() const {
    // Clearing the maker marks the samples as made and frees what it captured.
    if (make_) {
        data_ = make_();
        make_ = nullptr;
        // Whatever was made, the length promised up front is the one voices already counted on.
        data_.resize(static_cast<size_t>(count_), 0.0f);
    }
    return data_;
}

AudioClipPtr AudioClip::Synthesize(const std::string& name, const AudioRecipe& recipe) {
    float end = EndOf(recipe.tone);
    if (recipe.second) end = std::max(end, EndOf(*recipe.second));
    // Long enough for the tone that ends last: 0.08 s beside 0.25 s delayed by 0.07 s gives 0.32
    // s, or 14112 samples.
    const int count = static_cast<int>(std::lround(end * kSampleRate));
    // The samples are made on the first play: a start has a dozen clips to name and no time
    // to render them.
    return std::make_shared<const AudioClip>(name, count, kSampleRate, [recipe, count] {
        std::vector<float> data(static_cast<size_t>(count), 0.0f);
        Render(recipe.tone, data, kSampleRate);
        if (recipe.second) Render(*recipe.second, data, kSampleRate);
        // Layered tones can add up beyond full scale, such as 0.7 + 0.7 = 1.4, which becomes 1.
        for (float& v : data) v = std::clamp(v, -1.0f, 1.0f);
        return data;
    });
}

}  // namespace engine
