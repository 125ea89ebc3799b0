#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool fixedStep = false;  // windowed: 1/60 s of game time per frame, whatever the clock says
    bool report = false;
    bool help = false;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::string dataDir;
    std::string assetsDir;
    std::string inputScript;
    std::optional<int> seed;
    std::string dumpPath;     // the live scene as JSON when the run ends
    std::string balancePath;  // headless: dollars and income by source every 10 game seconds, as CSV
    bool listComponents = false;
    std::string writeDocs;    // a document whose component reference is regenerated
    std::optional<int> quality;  // graphics preset to start at, 0 (lowest) to 5
    std::string screenshot;  // windowed: PNG written after the last frame
    std::string font;        // windowed: the UI font file, ahead of FORECOURT_FONT and the known paths
    bool watch = false;      // windowed: load the level again when its files change
    std::string lang;        // UI language to show and keep; empty: the stored choice
};

// Parses argv; on a bad flag returns false with a one-line message.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
std::string HelpText();

}  // namespace app
