/*
 * Keeps the clips that code and level data ask for by name, in one map filled with stock sounds on
 * first use. Stock entries are recipes whose samples are not rendered yet, and the music entry
 * stays null until Find is asked for it. Add puts further clips in the same map, and the
 * serializer goes through Find, so level data can name stock and added clips alike.
 */
#include "platform/audio/AudioLibrary.h"

#include <map>

#include "platform/audio/MusicLoop.h"

namespace engine {

namespace {

Tone MakeTone(EWaveform w, float f0, float f1, float duration, float attack, float decay, float volume,
              float delay = 0.0f) {
    Tone t;
    t.waveform = w;
    t.startFrequency = f0;
    t.endFrequency = f1;
    t.duration = duration;
    t.attack = attack;
    t.decay = decay;
    t.volume = volume;
    t.delay = delay;
    return t;
}

AudioRecipe One(Tone t) { return AudioRecipe{t, std::nullopt}; }
AudioRecipe Two(Tone a, Tone b) { return AudioRecipe{a, b}; }

std::map<std::string, AudioClipPtr> MakeStock() {
    using W = EWaveform;
    std::map<std::string, AudioClipPtr> m;
    // The map key and the clip's own name must agree, since Write stores the clip's name and Read
    // looks it up here.
    auto add = [&m](const char* name, const AudioRecipe& r) { m[name] = AudioClip::Synthesize(name, r); };
    add("click", One(MakeTone(W::Square, 1800, 1200, 0.03f, 0.001f, 0.02f, 0.3f)));
    add("pop", One(MakeTone(W::Sine, 300, 900, 0.08f, 0.002f, 0.05f, 0.6f)));
    // The second note starts at 0.07 s, before the first ends at 0.08 s, so the two overlap
    // briefly instead of leaving a gap.
    add("coin", Two(MakeTone(W::Square, 988, 988, 0.08f, 0.002f, 0.02f, 0.25f),
                    MakeTone(W::Square, 1319, 1319, 0.25f, 0.002f, 0.2f, 0.25f, 0.07f)));
    add("success", Two(MakeTone(W::Triangle, 523, 523, 0.15f, 0.005f, 0.05f, 0.5f),
                       MakeTone(W::Triangle, 784, 784, 0.3f, 0.005f, 0.25f, 0.5f, 0.12f)));
    add("notify", Two(MakeTone(W::Sine, 880, 880, 0.12f, 0.005f, 0.08f, 0.4f),
                      MakeTone(W::Sine, 1175, 1175, 0.18f, 0.005f, 0.15f, 0.4f, 0.1f)));
    // It swells for 0.12 s and starts fading 0.2 s before its end, at 0.15 s, so full level lasts
    // only 0.03 s.
    add("whoosh", One(MakeTone(W::Noise, 800, 6000, 0.35f, 0.12f, 0.2f, 0.35f)));
    // A whole number of cycles in 0.5 s so the loop point does not click.
    add("pumpHum", Two(MakeTone(W::Triangle, 60, 60, 0.5f, 0.0f, 0.0f, 0.35f),
                       MakeTone(W::Sine, 120, 120, 0.5f, 0.0f, 0.0f, 0.15f)));
    add("footstep1", One(MakeTone(W::Noise, 900, 300, 0.07f, 0.002f, 0.06f, 0.4f)));
    add("footstep2", One(MakeTone(W::Noise, 1100, 350, 0.07f, 0.002f, 0.06f, 0.4f)));
    add("footstep3", One(MakeTone(W::Noise, 750, 250, 0.08f, 0.002f, 0.07f, 0.4f)));
    // Made on the first ask (and its samples on the first play).
    m["music"] = nullptr;
    return m;
}

// A local static is built on the first call, so clips can be looked up or added even while other
// globals are being initialized.
std::map<std::string, AudioClipPtr>& Clips() {
    static std::map<std::string, AudioClipPtr> clips = MakeStock();
    return clips;
}

}  // namespace

AudioClipPtr AudioLibrary::Find(const std::string& name) {
    auto& c = Clips();
    auto it = c.find(name);
    if (it == c.end()) return nullptr;
    // The made loop is stored in the map, so later asks share it. If Add has already put a clip
    // under this name, that clip is returned and no loop is made.
    if (!it->second && name == "music") it->second = MusicLoop::Make(name);
    return it->second;
}

void AudioLibrary::Add(AudioClipPtr clip) {
    // A clip with a name already in use replaces the old entry; sources holding the old clip keep
    // it alive through their own pointer. Null is ignored.
    if (clip) Clips()[clip->name()] = std::move(clip);
}

AudioClipPtr AudioLibrary::Add(const std::string& name, const AudioRecipe& recipe) {
    AudioClipPtr clip = AudioClip::Synthesize(name, recipe);
    // Passes a copy of the pointer, because it is still needed for the return.
    Add(clip);
    return clip;
}

// Names come out in the map's sorted order and include the music entry even before its clip is
// made.
std::vector<std::string> AudioLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [name, clip] : Clips()) out.push_back(name);
    return out;
}

bool Serializer<AudioClipPtr>::Read(AudioClipPtr& v, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return ctx.Fail("expected a clip name or null, got " + detail::JsonKind(j));
    AudioClipPtr clip = AudioLibrary::Find(j.get<std::string>());
    // On failure v keeps its earlier clip, since it is assigned only after the lookup succeeds.
    if (!clip) return ctx.Fail("unknown audio clip '" + j.get<std::string>() + "'");
    v = std::move(clip);
    return true;
}

// Only the name is written, so a clip that was never added to the library cannot be read back.
Json Serializer<AudioClipPtr>::Write(const AudioClipPtr& v, WriteContext&) { return v ? Json(v->name()) : Json(nullptr); }

}  // namespace engine
