/*
 * Works out the folders for saves and cache from the environment, and creates a folder on request.
 * Resolve and CacheDir only build paths and touch no disk; Ensure does the creating and reports
 * failure as text.
 */
#include "platform/store/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    // getenv answers null for an unset variable, and a std::string must not be built from null.
    return value ? value : "";
}

} // namespace

std::string DataDir::Resolve(const std::string& overrideDir) {
    if (!overrideDir.empty()) return overrideDir;
    // XDG treats a relative XDG_DATA_HOME as unset.
    std::string xdg = Env("XDG_DATA_HOME");
    // "/data" gives "/data/forecourt"; a relative "data" falls through to HOME.
    if (!xdg.empty() && xdg.front() == '/') return (std::filesystem::path(xdg) / "forecourt").string();
    std::string home = Env("HOME");
    if (!home.empty()) return (std::filesystem::path(home) / ".local" / "share" / "forecourt").string();
    return "forecourt";
}

std::string DataDir::CacheDir() {
    std::string xdg = Env("XDG_CACHE_HOME");
    if (!xdg.empty() && xdg.front() == '/') return (std::filesystem::path(xdg) / "forecourt").string();
    std::string home = Env("HOME");
    if (!home.empty()) return (std::filesystem::path(home) / ".cache" / "forecourt").string();
    // Unlike Resolve, there is no fallback to the working directory.
    return "";
}

bool DataDir::Ensure(const std::string& dir, std::string& error) {
    namespace fs = std::filesystem;
    if (dir.empty()) {
        error = "data dir: no folder given";
        return false;
    }
    // With an error_code the filesystem calls report failure here instead of throwing.
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories reports nothing when the path exists as a file.
    if (!ec && !fs::is_directory(dir, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        error = "data dir: cannot create " + dir + ": " + ec.message();
        return false;
    }
    error.clear();
    return true;
}

} // namespace engine
