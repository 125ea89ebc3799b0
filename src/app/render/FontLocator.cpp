/*
 * Chooses the font file: the flag decides first, then the environment value, and only without
 * either does the first existing known path win. An empty result comes with the error text filled
 * in.
 */
#include "app/render/FontLocator.h"

#include <cstdlib>
#include <filesystem>

namespace app {

namespace {
bool IsFile(const std::string& path) {
    std::error_code ec;
    // With the error_code overload, a path that cannot be examined answers false instead of
    // throwing.
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

std::vector<std::string> FontLocator::KnownPaths() {
    std::vector<std::string> paths = {
        "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
        "/usr/share/fonts/wqy-microhei/wqy-microhei.ttc",
        "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
        "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
        "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
    };
    // Fonts the player installed for themselves, as fontconfig would find them.
    std::string home;
    // An empty variable counts as unset. With only HOME=/home/me, the folder searched is
    // /home/me/.local/share/fonts.
    if (const char* d = std::getenv("XDG_DATA_HOME"); d && *d) home = d;
    else if (const char* h = std::getenv("HOME"); h && *h) home = std::string(h) + "/.local/share";
    if (!home.empty()) paths.push_back(home + "/fonts/wqy-microhei.ttc");
    if (const char* h = std::getenv("HOME"); h && *h) paths.push_back(std::string(h) + "/.fonts/wqy-microhei.ttc");
    return paths;
}

std::string FontLocator::Find(const std::string& flag, const char* envValue,
                              const std::vector<std::string>& knownPaths, std::string& error) {
    // A font the player asked for by name is never silently swapped for another.
    auto explicitFont = [&](const std::string& path, const char* source) {
        if (IsFile(path)) return path;
        error = std::string("font not found: ") + path + " (from " + source + ")";
        return std::string();
    };
    // A missing file named here ends the search with an error, even if the environment or a known
    // path has a usable one.
    if (!flag.empty()) return explicitFont(flag, "--font");
    if (envValue && *envValue) return explicitFont(envValue, "FORECOURT_FONT");
    // List order is priority, so system-wide fonts from KnownPaths come before the player's own.
    for (const std::string& p : knownPaths)
        if (IsFile(p)) return p;
    error = "no CJK font found (install fonts-wqy-microhei, or set FORECOURT_FONT or --font to a .ttf/.ttc file)";
    return {};
}

}  // namespace app
