#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/reflect/Enum.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

FORECOURT_ENUM(EWaveform, Sine, Square, Triangle, Saw, Noise)

// One synthesized voice of a clip. Frequencies sweep linearly from start to end; for noise
// the frequency is how often the random level changes, so higher reads as brighter.
struct Tone {
    EWaveform waveform = EWaveform::Sine;
    float startFrequency = 440.0f;  // Hz
    float endFrequency = 440.0f;    // Hz
    float delay = 0.0f;             // s after the clip starts
    float duration = 0.2f;          // s
    float attack = 0.005f;          // s, linear fade-in
    float decay = 0.05f;            // s, linear fade-out at the tone's end
    float volume = 0.5f;
};

struct AudioRecipe {
    Tone tone;
    std::optional<Tone> second;  // layered on top, e.g. the upper note of a coin
};

// Mono float samples in [-1, 1]. Clips are immutable once made and shared between sources.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    using Maker = std::function<std::vector<float>()>;

    AudioClip(std::string name, std::vector<float> samples, int frequency = kSampleRate);
    // A clip whose `samples` samples are made by `make` when first mixed: a long tune need
    // not hold up the start of a game that may never play it.
    AudioClip(std::string name, int samples, int frequency, Maker make);
    static std::shared_ptr<const AudioClip> Synthesize(const std::string& name, const AudioRecipe& recipe);

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return 1; }
    int samples() const { return count_; }
    float length() const { return frequency_ > 0 ? static_cast<float>(count_) / frequency_ : 0.0f; }
    const std::vector<float>& data() const;

private:
    std::string name_;
    mutable std::vector<float> data_;
    mutable Maker make_;
    int count_;
    int frequency_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Level data names a clip: "clip": "coin", or null for none. Declared with the clip so that
// every file holding a clip field sees it.
template <>
struct Serializer<AudioClipPtr> {
    static bool Read(AudioClipPtr& v, const Json& j, ReadContext& ctx);
    static Json Write(const AudioClipPtr& v, WriteContext&);
    static void Copy(AudioClipPtr& d, const AudioClipPtr& s, CloneContext&) { d = s; }
    static std::string Name() { return "AudioClip"; }
};

}  // namespace engine
