#pragma once
#include <string>
#include <vector>

namespace app {

// Finds the UI font: an explicit setting (--font, then FORECOURT_FONT) must exist; without
// one, the first known system path that exists wins.
class FontLocator {
public:
    // Where CJK fonts live on the systems we ship for (the wqy collection first).
    static std::vector<std::string> KnownPaths();
    // The font file to use, or empty with a one-line message naming what was tried.
    static std::string Find(const std::string& flag, const char* envValue,
                            const std::vector<std::string>& knownPaths, std::string& error);
};

}  // namespace app
