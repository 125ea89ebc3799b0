/*
 * Turns the argument list into an Options value, or into a one-line message about the first
 * problem found. Flags are read from left to right, each value being taken from the argument after
 * its flag and checked on the spot. Rules that involve two flags wait until the whole list is
 * read. Numbers go through one strict parser that accepts no leftover text.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

#include "platform/core/Quoted.h"
#include "platform/ui/UiLanguage.h"

namespace app {

namespace {

using engine::Quoted;

// Longest run a flag may ask for: beyond these a run would never end in practice.
constexpr int64_t MaxFrames = 1'000'000'000;
// About 115 days of game time. The --seconds message spells this limit out as digits, as the
// --frames message does with MaxFrames, so change the text along with the constant.
constexpr double MaxSeconds = 1e7;

// Succeeds only if the whole text is one number that fits T. "12x" stops at the x and is refused,
// as are an empty text, a leading space and a leading plus, none of which from_chars accepts. It
// ignores the locale, so the decimal separator is always a dot.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

// The text is fixed and takes nothing from the parser: the 0 to 5 of --quality, for one, repeats a
// range that ParseCommandLine checks with its own numbers, so both have to change together.
std::string HelpText() {
    return "usage: forecourt [options]\n"
           "  --headless         run without a window, on a virtual clock, as fast as possible\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds of game time\n"
           "  --autoplay         let the bot play, through the same joystick a person uses\n"
           "  --report           print a JSON summary when the run ends\n"
           "  --data-dir DIR     keep saves in DIR (default $XDG_DATA_HOME/forecourt or ~/.local/share/forecourt)\n"
           "  --assets DIR       play the content folder DIR (default: the game's own assets)\n"
           "  --seed N           seed the random numbers, for repeatable runs\n"
           "  --input FILE       replay scripted input (JSON Lines of timed touches, keys, joystick, clicks)\n"
           "  --channel NAME     distribution channel the channel SDK reports (default desktop)\n"
           "  --cohort NAME      A/B cohort the publisher SDK reports\n"
           "  --config KEY=VAL   a remote configuration value (repeatable)\n"
           "  --remote-config F  remote configuration values from a JSON file\n"
           "  --ads ANSWER       headless: every ad is watch (default), twice, fail, close or none (never loads);\n"
           "                     windowed ads are an overlay to watch or close\n"
           "  --dump FILE        write the live scene as JSON to FILE when the run ends\n"
           "  --balance FILE     headless: write dollars and income by source every 10 game seconds as CSV\n"
           "  --list-components  print the component reference (Markdown) and exit\n"
           "  --write-docs FILE  regenerate the component reference inside FILE (docs/content.md) and exit\n"
           "  --screenshot FILE  windowed: write a PNG of the last frame, then quit\n"
           "  --fixed-step       windowed: step 1/60 s of game time per frame (repeatable recordings)\n"
           "  --watch            windowed: load the level again whenever a scene or prefab file changes\n"
           "  --quality N        start at graphics preset N (0 lowest .. 5 highest)\n"
           "  --font FILE        windowed: the UI font (else $FORECOURT_FONT, else the system's CJK font)\n"
           "  --lang CODE        show the UI in zh (its original texts) or en, and keep that choice\n"
           "  --help             show this text\n";
}

// Expects args without the program name, since the first entry is already read as an option.
// Fields are written as the flags are met, so after a failure o may be partly filled and should
// not be used. When a flag is repeated, the last value wins.
bool ParseCommandLine(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--font --headless" names a font file
        // called --headless. Advancing i here keeps the loop from reading the value again as a
        // flag; a still refers to the flag itself, as args does not change.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = Quoted(a) + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--fixed-step") o.fixedStep = true;
        else if (a == "--report") o.report = true;
        else if (a == "--watch") o.watch = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--frames") {
            int64_t n = 0;
            if (!value(v)) return false;
            // Zero is accepted, and as frames is optional it stays distinct from the flag not
            // being given. The comma operator stores the message first, then returns false.
            if (!ParseNumber(v, n) || n < 0 || n > MaxFrames)
                return error = "--frames takes a whole number of frames up to 1000000000, not '" + Quoted(v) + "'", false;
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (!value(v)) return false;
            // from_chars also reads "inf" and "nan". NaN compares false against both limits, so
            // without the isfinite check it would pass.
            if (!ParseNumber(v, s) || !std::isfinite(s) || s < 0 || s > MaxSeconds)
                return error = "--seconds takes a number of seconds up to 10000000, not '" + Quoted(v) + "'", false;
            o.seconds = s;
        } else if (a == "--seed") {
            int s = 0;
            if (!value(v)) return false;
            // Negative seeds are fine; a number too big for int, such as 3000000000, fails in
            // ParseNumber.
            if (!ParseNumber(v, s)) return error = "--seed takes a whole number, not '" + Quoted(v) + "'", false;
            o.seed = s;
        } else if (a == "--quality") {
            int q = 0;
            if (!value(v)) return false;
            if (!ParseNumber(v, q) || q < 0 || q > 5) return error = "--quality takes a preset from 0 to 5, not '" + Quoted(v) + "'", false;
            o.quality = q;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            if (o.dataDir.empty()) return error = "--data-dir needs a folder", false;
        } else if (a == "--input") {
            if (!value(o.inputScript)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
            if (o.screenshot.empty()) return error = "--screenshot needs a file name", false;
        } else if (a == "--font") {
            if (!value(o.font)) return false;
            if (o.font.empty()) return error = "--font needs a file", false;
        } else if (a == "--lang") {
            if (!value(o.lang)) return false;
            if (!engine::UiLanguage::IsKnown(o.lang)) return error = "--lang takes zh or en, not '" + Quoted(o.lang) + "'", false;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return false;
            if (o.assetsDir.empty()) return error = "--assets needs a folder", false;
        } else if (a == "--dump") {
            if (!value(o.dumpPath)) return false;
            if (o.dumpPath.empty()) return error = "--dump needs a file", false;
        } else if (a == "--balance") {
            if (!value(o.balancePath)) return false;
            // An empty path means the flag was not given in the check after the loop, so an empty
            // value, as from an unset shell variable in quotes, has to be stopped here.
            if (o.balancePath.empty()) return error = "--balance needs a file", false;
        } else if (a == "--list-components") {
            o.listComponents = true;
        } else if (a == "--write-docs") {
            if (!value(o.writeDocs)) return false;
            if (o.writeDocs.empty()) return error = "--write-docs needs a file", false;
        } else {
            error = "unknown option '" + Quoted(a) + "' (see --help)";
            return false;
        }
    }
    // These checks come after the loop because flags may come in any order: "--balance out.csv
    // --headless" is valid, though headless is not yet set when --balance is read.
    if (!o.headless && !o.balancePath.empty()) return error = "--balance needs --headless", false;
    if (o.headless && o.watch) return error = "--watch needs the window; drop --headless", false;
    if (o.headless && !o.screenshot.empty()) return error = "--screenshot needs the window; drop --headless", false;
    return true;
}

}  // namespace app
