#pragma once

#include <string>

namespace engine {

// Where saves and prefs live.
class DataDir {
public:
    // overrideDir when given; else $XDG_DATA_HOME/forecourt when that is an
    // absolute path; else $HOME/.local/share/forecourt; with no usable HOME,
    // ./forecourt in the working directory.
    static std::string Resolve(const std::string& overrideDir);
    // Creates dir and its parents if missing. False and a one-line reason
    // when it can't, or when dir exists but is not a folder.
    static bool Ensure(const std::string& dir, std::string& error);
    // Where the game keeps what it can make again (never progress): $XDG_CACHE_HOME/forecourt
    // when that is an absolute path, else $HOME/.cache/forecourt; "" with no usable HOME.
    static std::string CacheDir();
};

} // namespace engine
