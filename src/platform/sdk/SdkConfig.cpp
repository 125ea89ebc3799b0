/*
 * Fills the SDK configuration from three sources: single assignments, JSON files and command-line
 * options. All remote values end up as text in remoteConfig, where a later write to a key replaces
 * the earlier one. LoadShippedRemoteConfig is the exception, putting its file beneath the values
 * already there.
 */
#include "platform/sdk/SdkConfig.h"

#include <filesystem>

#include "platform/core/FileRead.h"
#include "platform/core/Quoted.h"
#include "platform/reflect/JsonParse.h"

namespace engine {

bool SdkConfig::SetRemoteValue(const std::string& assignment, std::string& error) {
    size_t eq = assignment.find('=');
    // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c". An empty key is
    // refused.
    if (eq == std::string::npos || eq == 0) {
        error = "expected KEY=VALUE, got \"" + Quoted(assignment) + "\"";
        return false;
    }
    remoteConfig[assignment.substr(0, eq)] = assignment.substr(eq + 1);
    return true;
}

bool SdkConfig::LoadRemoteConfig(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadRegularFile(path, text, error)) return false;
    return ApplyRemoteConfig(text, path, error);
}

bool SdkConfig::LoadShippedRemoteConfig(const std::string& contentFolder, std::string& error) {
    const std::string path = contentFolder + "/remote-config.json";
    std::error_code ec;
    // A content folder without the file is normal and leaves everything as it was.
    if (!std::filesystem::exists(path, ec)) return true;
    // The values already set are put aside and written back last, even after a failed load. With
    // lang=en given and a file holding lang=fr and x=1, the result is lang=en and x=1.
    const std::map<std::string, std::string> given = std::move(remoteConfig);
    remoteConfig.clear();
    const bool ok = LoadRemoteConfig(path, error);
    for (const auto& [key, value] : given) remoteConfig[key] = value;
    return ok;
}

bool SdkConfig::ApplyRemoteConfig(const std::string& text, const std::string& path, std::string& error) {
    std::string problem;
    Json doc;
    if (!ParseJson(text, doc, problem)) {
        error = Quoted(path + ": " + problem);
        return false;
    }
    if (!doc.is_object()) {
        error = Quoted(path) + ": expected an object of key/value pairs";
        return false;
    }
    // Collected separately so that a bad entry late in the file leaves remoteConfig untouched.
    std::map<std::string, std::string> values;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const Json& v = it.value();
        if (v.is_string()) {
            values[it.key()] = v.get<std::string>();
        } else if (v.is_number() || v.is_boolean()) {
            // The JSON spelling becomes the text: true gives "true" and 3 gives "3". Null, arrays
            // and nested objects are refused below.
            values[it.key()] = v.dump();
        } else {
            error = Quoted(path + ": value of \"" + it.key() + "\" must be text, a number or a boolean");
            return false;
        }
    }
    for (auto& [key, value] : values) remoteConfig[key] = value;
    return true;
}

// Unknown arguments gather in rest, which replaces args only on success. After an error args is
// unchanged, but options handled before the bad one have already taken effect.
bool SdkConfig::ConsumeArgs(std::vector<std::string>& args, std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string option = args[i];
        std::string value;
        bool inlineValue = false;
        // Only arguments starting with "--" are split, again at the first '=', so "--config=a=b"
        // yields the value "a=b".
        if (size_t eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option = option.substr(0, eq);
            inlineValue = true;
        }
        const bool known = option == "--channel" || option == "--cohort" || option == "--config" ||
                           option == "--remote-config" || option == "--ads";
        if (!known) {
            // Pushes the original argument, not the shortened option, so an unknown "--x=1" keeps
            // its value.
            rest.push_back(args[i]);
            continue;
        }
        if (!inlineValue) {
            if (i + 1 >= args.size()) {
                error = option + " needs a value";
                return false;
            }
            // Advancing i keeps the value from being read as an option. Whatever comes next is
            // taken, even if it starts with "--".
            value = args[++i];
        }
        // Options apply in order, so between --config and --remote-config the later one wins for a
        // shared key. The final branch can only be --remote-config.
        if (option == "--channel") {
            channel = value;
        } else if (option == "--cohort") {
            cohort = value;
        } else if (option == "--ads") {
            static const std::map<std::string, AdAnswer> answers{{"watch", AdAnswer::Watch}, {"twice", AdAnswer::Twice},
                                                                 {"fail", AdAnswer::Fail},   {"close", AdAnswer::Close},
                                                                 {"none", AdAnswer::None}};
            auto it = answers.find(value);
            if (it == answers.end()) {
                error = "--ads takes watch, twice, fail, close or none, not '" + value + "'";
                return false;
            }
            adAnswer = it->second;
        } else if (option == "--config") {
            if (!SetRemoteValue(value, error)) return false;
        } else if (!LoadRemoteConfig(value, error)) {
            return false;
        }
    }
    args = std::move(rest);
    return true;
}

}  // namespace engine
