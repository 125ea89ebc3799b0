#include "platform/content/ContentCheck.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/core/FileRead.h"
#include "platform/core/World.h"
#include "platform/scene/SceneFile.h"
#include "platform/scene/SceneManager.h"

namespace engine {

namespace {

std::vector<ContentCheck::SceneRule>& Rules() {
    static std::vector<ContentCheck::SceneRule> rules;
    return rules;
}

// Relative .json paths below `dir`, without the extension, sorted so reports are stable.
std::vector<std::string> JsonFilesBelow(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), dir, ec);
        rel.replace_extension();
        out.push_back(rel.generic_string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A 64-bit hash of a file's bytes, eight at a time, read in pieces so a big file costs no
// memory. Not for security: it only has to notice edits.
bool HashFile(const std::filesystem::path& path, uint64_t& hash, uintmax_t& size) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    hash = 1469598103934665603ull;
    size = 0;
    unsigned char buffer[16384];
    while (in) {
        in.read(reinterpret_cast<char*>(buffer), sizeof buffer);
        const size_t n = static_cast<size_t>(in.gcount());
        // Whole words copied at a fixed size (no call); the last one padded with zeros.
        for (size_t i = 0; i < n; i += 8) {
            uint64_t word = 0;
            if (n - i >= 8) std::memcpy(&word, buffer + i, 8);
            else std::memcpy(&word, buffer + i, n - i);
            hash = (hash ^ word) * 1099511628211ull;
            hash ^= hash >> 29;
        }
        size += n;
    }
    return in.eof();
}

}  // namespace

void ContentCheck::AddSceneRule(SceneRule rule) { Rules().push_back(std::move(rule)); }

bool ContentCheck::Run(const std::string& root, std::vector<std::string>& errors) {
    size_t before = errors.size();
    std::string error;
    if (!SceneManager::SetContentRoot(root, error)) {
        errors.push_back(error);
        return false;
    }
    std::optional<World> scratch;
    if (!World::instance()) scratch.emplace();
    // Scenes place the same prefabs again and again; each file is read once for the whole check.
    SceneFile::PrefabReading reading;

    for (const std::string& name : JsonFilesBelow(root + "/scenes")) {
        std::string file = "scenes/" + name + ".json";
        SceneFile::Check(root + "/" + file, file, false, errors, [&](const std::vector<GameObject*>& roots) {
            for (const SceneRule& rule : Rules()) rule(file, roots, errors);
        });
    }
    for (const std::string& name : JsonFilesBelow(root + "/prefabs")) {
        std::string file = "prefabs/" + name + ".json";
        SceneFile::Check(root + "/" + file, file, true, errors);
    }
    return errors.size() == before;
}

std::string ContentCheck::Stamp(const std::string& root, const std::string& program) {
    std::ostringstream out;
    out << "content check 1\nprogram " << program << "\nroot " << root << "\n";
    for (const char* dir : {"scenes", "prefabs"})
        for (const std::string& name : JsonFilesBelow(root + "/" + dir)) {
            const std::string file = std::string(dir) + "/" + name + ".json";
            uint64_t hash = 0;
            uintmax_t size = 0;
            // An unreadable file gets no line of its own, so the stamp never matches a pass.
            if (!HashFile(root + "/" + file, hash, size)) return {};
            out << file << ' ' << size << ' ' << std::hex << hash << std::dec << '\n';
        }
    return out.str();
}

namespace {

constexpr std::string_view kStampHead = "content check 1\n";
// Stamps of this many programs are kept, so builds run in turn do not undo each other's pass.
constexpr size_t kRememberedStamps = 8;

// The stamps in a remembered file, newest first. Each starts with the header line.
std::vector<std::string_view> StampsIn(std::string_view text) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t next = text.find(std::string("\n").append(kStampHead), at);
        const size_t end = next == std::string_view::npos ? text.size() : next + 1;
        out.push_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

// The header, program and root lines: which program checked which folder.
std::string_view Owner(std::string_view stamp) {
    size_t end = 0;
    for (int line = 0; line < 3; ++line) {
        end = stamp.find('\n', end);
        if (end == std::string_view::npos) return stamp;
        ++end;
    }
    return stamp.substr(0, end);
}

}  // namespace

bool ContentCheck::RunRemembered(const std::string& root, const std::string& stampFile, const std::string& program,
                                 std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    const std::string stamp = stampFile.empty() ? std::string() : Stamp(root, program);
    std::string was;
    if (!stamp.empty()) {
        std::string unreadable;
        if (!ReadRegularFile(stampFile, was, unreadable)) was.clear();
        for (std::string_view kept : StampsIn(was))
            if (kept == stamp) {
                std::string error;
                if (SceneManager::SetContentRoot(root, error)) return true;
                errors.push_back(error);
                return false;
            }
    }
    if (!Run(root, errors)) return false;
    // A file edited while the check read it may not be the one that passed: remember nothing.
    if (stamp.empty() || Stamp(root, program) != stamp) return true;
    // This pass goes first; an older one of the same program and folder is out of date.
    std::string text = stamp;
    size_t count = 1;
    for (std::string_view kept : StampsIn(was))
        if (count < kRememberedStamps && kept.substr(0, kStampHead.size()) == kStampHead && Owner(kept) != Owner(stamp)) {
            text.append(kept);
            ++count;
        }
    // Written aside and renamed, so a reader sees a whole file or none.
    std::error_code ec;
    fs::create_directories(fs::path(stampFile).parent_path(), ec);
    const std::string temp = stampFile + "." + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            fs::remove(temp, ec);
            return true;
        }
    }
    fs::rename(temp, stampFile, ec);
    if (ec) fs::remove(temp, ec);
    return true;
}

}  // namespace engine
