#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeRegistry.h"

namespace engine {

// Named clips that level data refers to by string. It starts with a stock set of
// synthesized effects ("click", "pop", "coin", "success", "notify", "whoosh", "pumpHum",
// "footstep1".."footstep3", "music"); the game may add or replace clips before loading scenes.
class AudioLibrary {
public:
    static AudioClipPtr Find(const std::string& name);
    static void Add(AudioClipPtr clip);  // replaces a clip of the same name
    static AudioClipPtr Add(const std::string& name, const AudioRecipe& recipe);
    static std::vector<std::string> Names();
};

// Level data names a clip: "clip": "coin", or null for none.
template <>
struct Serializer<AudioClipPtr> {
    static bool Read(AudioClipPtr& v, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected a clip name or null, got " + detail::JsonKind(j));
        AudioClipPtr clip = AudioLibrary::Find(j.get<std::string>());
        if (!clip) return ctx.Fail("unknown audio clip '" + j.get<std::string>() + "'");
        v = std::move(clip);
        return true;
    }
    static Json Write(const AudioClipPtr& v, WriteContext&) { return v ? Json(v->name()) : Json(nullptr); }
    static void Copy(AudioClipPtr& d, const AudioClipPtr& s, CloneContext&) { d = s; }
    static std::string Name() { return "AudioClip"; }
};

}  // namespace engine
