/*
 * Turns script text, from a string or a file, into a time-ordered list of InputEvents. Parse and
 * Load both hand a stream to ParseLines, which reads it line by line, parses each as JSON and lets
 * LineReader check and fill one event. The first problem ends the whole parse: no partial script
 * is returned, and the error names the source and line.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/FileRead.h"
#include "platform/core/Quoted.h"
#include "platform/reflect/JsonParse.h"

namespace engine {

namespace {

// Reads one line into an event; returns the problem, or empty when the line is good.
class LineReader {
public:
    // Keeps references to both arguments, so they must outlive the reader. After a problem the
    // event may be half filled, and ParseLines discards it.
    LineReader(const Json& j, InputEvent& e) : j_(j), e_(e) {}

    // Works in a fixed order: time, kind, the kind's own fields, then leftovers. Each step notes
    // the keys it knows in used_, so the check for unknown fields has to come last.
    std::string Read() {
        if (!j_.is_object()) return "expected a JSON object";
        if (!j_.contains("t")) return "missing time \"t\"";
        if (!j_["t"].is_number() || j_["t"].get<double>() < 0) return "time \"t\" must be a number of seconds >= 0";
        e_.time = j_["t"].get<double>();
        used_ = {"t"};

        static const char* kinds[] = {"touch", "mouse", "key", "joystick", "click"};
        std::string kind;
        for (const char* k : kinds) {
            if (!j_.contains(k)) continue;
            if (!kind.empty()) return "both \"" + kind + "\" and \"" + k + "\" on one line";
            kind = k;
        }
        if (kind.empty()) return "expected one of \"touch\", \"mouse\", \"key\", \"joystick\", \"click\"";
        used_.push_back(kind);

        std::string problem;
        if (kind == "touch") problem = ReadTouch();
        else if (kind == "mouse") problem = ReadMouse();
        else if (kind == "key") problem = ReadKey();
        else if (kind == "joystick") problem = ReadJoystick();
        else problem = ReadClick();
        if (!problem.empty()) return problem;

        // Catches misspelt or misplaced fields: a key event with an added "x" fails here, as
        // ReadKey never put "x" in used_.
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::find(used_.begin(), used_.end(), it.key()) == used_.end())
                return "unknown field \"" + it.key() + "\" for a " + kind + " event";
        return {};
    }

private:
    // The verb of the event ("touch":"begin"), one of `choices`; its index or -1.
    int Verb(const std::string& kind, std::initializer_list<const char*> choices, std::string& problem) {
        // The loop runs on after a match because it also builds the list for the message, such as
        // "down, up, move". A value that is not a string matches nothing and gets the same
        // message.
        const Json& v = j_[kind];
        std::string list;
        int i = 0, found = -1;
        for (const char* c : choices) {
            if (v.is_string() && v.get<std::string>() == c) found = i;
            list += (i++ ? ", " : "") + std::string(c);
        }
        if (found < 0) problem = "\"" + kind + "\" must be one of " + list;
        return found;
    }

    std::string Number(const char* key, float& out) {
        // Noted as used even if the checks below fail.
        used_.push_back(key);
        if (!j_.contains(key)) return std::string("missing \"") + key + "\"";
        if (!j_[key].is_number()) return std::string("\"") + key + "\" must be a number";
        out = j_[key].get<float>();
        return {};
    }

    std::string Int(const char* key, int& out) {
        used_.push_back(key);
        // Leaves out untouched, so the event keeps its initial 0.
        if (!j_.contains(key)) return {};  // defaults to 0
        if (!j_[key].is_number_integer()) return std::string("\"") + key + "\" must be a whole number";
        out = j_[key].get<int>();
        return {};
    }

    std::string Point() {
        std::string p = Number("x", e_.position.x);
        return p.empty() ? Number("y", e_.position.y) : p;
    }

    std::string ReadTouch() {
        e_.kind = InputEvent::Kind::Touch;
        std::string problem;
        // Indexed by Verb's result, so it must keep the same order as the choices below: "end" is
        // index 2 and gives Ended.
        static const TouchPhase phases[] = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Canceled};
        int v = Verb("touch", {"begin", "move", "end", "cancel"}, problem);
        if (v < 0) return problem;
        e_.phase = phases[v];
        problem = Int("id", e_.id);
        return problem.empty() ? Point() : problem;
    }

    std::string ReadMouse() {
        e_.kind = InputEvent::Kind::Mouse;
        std::string problem;
        int v = Verb("mouse", {"down", "up", "move"}, problem);
        if (v < 0) return problem;
        e_.down = v == 0;
        e_.move = v == 2;
        if (!(problem = Int("button", e_.id)).empty()) return problem;
        // Applies to moves as well, which pass without a "button" because the id is then 0.
        if (e_.id < 0 || e_.id > 2) return "\"button\" must be 0, 1 or 2";
        return Point();
    }

    std::string ReadKey() {
        e_.kind = InputEvent::Kind::Key;
        std::string problem;
        int v = Verb("key", {"down", "up"}, problem);
        if (v < 0) return problem;
        e_.down = v == 0;
        used_.push_back("code");
        if (!j_.contains("code") || !j_["code"].is_string()) return "missing key name \"code\"";
        int value = 0;
        std::string name = j_["code"].get<std::string>();
        // None and Count are enum names but not playable keys. Input::FeedKey would drop them
        // silently, so they are reported here instead.
        if (name == "None" || name == "Count" || !EnumTableOf(static_cast<KeyCode*>(nullptr)).ValueOf(name, value))
            return "unknown key code \"" + name + "\"";
        e_.key = static_cast<KeyCode>(value);
        return {};
    }

    std::string ReadJoystick() {
        e_.kind = InputEvent::Kind::Joystick;
        const Json& v = j_["joystick"];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            return "\"joystick\" must be [horizontal, vertical]";
        e_.deflection = {v[0].get<float>(), v[1].get<float>()};
        return {};
    }

    std::string ReadClick() {
        e_.kind = InputEvent::Kind::Click;
        const Json& v = j_["click"];
        // Checks just the form; whether a Button exists at the path is found out during playback.
        if (!v.is_string() || v.get<std::string>().empty()) return "\"click\" must be an object path";
        e_.path = v.get<std::string>();
        return {};
    }

    const Json& j_;
    InputEvent& e_;
    std::vector<std::string> used_;
};

}  // namespace

namespace {

// Longer than any line a recorder writes; a bigger line is refused before it is held whole.
constexpr std::streamsize MaxLineBytes = 64 * 1024;

std::optional<InputScript> ParseLines(std::istream& in, const std::string& source, std::string& error) {
    InputScript script;
    script.source = source;
    // Room for 65536 bytes of text, a '\r' and the terminating null, so a line of exactly the
    // limit still fits with a Windows line ending.
    std::string line(static_cast<size_t>(MaxLineBytes) + 2, '\0');
    int number = 0;
    // Captures number by reference, so each message carries the line being read at that moment.
    auto fail = [&](const std::string& problem) {
        error = Quoted(source + ":" + std::to_string(number) + ": " + problem);
        return std::nullopt;
    };
    while (true) {
        in.getline(line.data(), MaxLineBytes + 2);
        std::streamsize got = in.gcount();
        // Nothing was read and the input has ended, as after a final newline; this is not counted
        // as a line. A blank line differs, since its newline makes got 1.
        if (got == 0 && in.eof()) break;
        ++number;
        // getline stops short of the newline only when the buffer filled up.
        const bool fullLine = !in.fail() && !in.eof();
        // gcount includes the newline that getline removed: "ab" plus newline gives 3, hence 2
        // characters. A last line without a newline has nothing to subtract.
        std::string_view text(line.data(), static_cast<size_t>(got - (fullLine ? 1 : 0)));
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        if ((in.fail() && !in.eof()) || text.size() > static_cast<size_t>(MaxLineBytes))
            return fail("line longer than " + std::to_string(MaxLineBytes) + " bytes");
        size_t first = text.find_first_not_of(" \t");
        // Skipped lines have already been counted, so later errors still show the true line
        // number.
        if (first == std::string::npos || text[first] == '#') {
            if (in.eof()) break;
            continue;
        }
        Json j;
        std::string problem;
        if (!ParseJson(text, j, problem)) return fail(problem);
        InputEvent e;
        e.line = number;
        if (problem = LineReader(j, e).Read(); !problem.empty()) return fail(problem);
        // Equal times are allowed and keep their order. Going back is refused because the player
        // walks the list once and stops at the first event not yet due, so an earlier time after a
        // later one would play late.
        if (!script.events.empty() && e.time < script.events.back().time) {
            std::ostringstream msg;
            msg << "time " << e.time << " is before the previous event's " << script.events.back().time;
            return fail(msg.str());
        }
        script.events.push_back(std::move(e));
        if (in.eof()) break;
    }
    if (in.bad()) return fail("cannot read further");
    return script;
}

}  // namespace

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& source, std::string& error) {
    std::istringstream in{std::string(text)};
    return ParseLines(in, source, error);
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file;
    std::string problem;
    if (!OpenRegularFile(path, file, problem)) {
        error = Quoted(path + ":0: " + problem);
        return std::nullopt;
    }
    return ParseLines(file, path, error);
}

}  // namespace engine
