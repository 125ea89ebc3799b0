#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace engine {

// Named clips that level data refers to by string. It starts with a stock set of
// synthesized effects ("click", "pop", "coin", "success", "notify", "whoosh", "pumpHum",
// "footstep1".."footstep3") and the looping tune "music", made when first asked for; the game
// may add or replace clips before loading scenes.
class AudioLibrary {
public:
    static AudioClipPtr Find(const std::string& name);
    static void Add(AudioClipPtr clip);  // replaces a clip of the same name
    static AudioClipPtr Add(const std::string& name, const AudioRecipe& recipe);
    static std::vector<std::string> Names();
};

}  // namespace engine
