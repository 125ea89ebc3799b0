#pragma once
#include <string>

namespace app {

// Where the game's content folder is. `--assets` wins; an installed game finds its own beside
// the binary (`installed` is relative to the binary's folder, e.g. ../share/forecourt/assets);
// a build run from the checkout falls back to the folder it was built from.
struct ContentFolder {
    static std::string Find(const std::string& flag, const std::string& executable, const std::string& installed,
                            const std::string& builtFrom);
    // This process's binary, or "" when the system will not say.
    static std::string Executable();
    // Names this build of the program: the build ids of the binary and of every library it
    // loaded, so what a check or a bake found is not trusted by a rebuilt game or an updated
    // library. A binary without a build id is named by its path, size and modification time;
    // "" when it cannot be looked at.
    static std::string ExecutableStamp();
};

}  // namespace app
