/*
 * Chooses the folder the game reads its content from, and builds a text that identifies the
 * running program together with its loaded libraries. Find only picks among the paths it is
 * handed, while Executable asks the kernel for the binary's own path. ExecutableStamp visits the
 * loaded objects, has BuildIdOf search each one's notes in memory, and turns to Executable and
 * FileStamp only for a binary without a build id.
 */
#include "app/ContentFolder.h"

#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace app {

namespace fs = std::filesystem;

// The flag and the build folder are returned unchecked; only the installed folder must prove
// itself by holding scenes/Main.json. With executable /opt/bin/game and installed ../share/assets,
// the path /opt/bin/../share/assets is normalised to /opt/share/assets.
std::string ContentFolder::Find(const std::string& flag, const std::string& executable, const std::string& installed,
                                const std::string& builtFrom) {
    if (!flag.empty()) return flag;
    if (!executable.empty() && !installed.empty()) {
        const fs::path beside = fs::path(executable).parent_path() / installed;
        std::error_code ec;
        if (fs::is_regular_file(beside / "scenes" / "Main.json", ec)) return beside.lexically_normal().string();
    }
    return builtFrom;
}

std::string ContentFolder::Executable() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : self.string();
}

namespace {

// The GNU build id of one loaded object as hex, or "" when it has none.
std::string BuildIdOf(const dl_phdr_info& info) {
    for (int i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info.dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        // Header addresses are relative to where the object was loaded, so the load base is added.
        const auto* at = reinterpret_cast<const unsigned char*>(info.dlpi_addr + ph.p_vaddr);
        const unsigned char* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const unsigned char* name = at + sizeof note;
            // Name and descriptor are each padded to four bytes: a length of 5 becomes (5 + 3) &
            // ~3 = 8.
            const unsigned char* desc = name + ((note.n_namesz + 3u) & ~3u);
            const unsigned char* next = desc + ((note.n_descsz + 3u) & ~3u);
            if (next > end) break;
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                std::string hex;
                char byte[3];
                for (unsigned j = 0; j < note.n_descsz; ++j) {
                    std::snprintf(byte, sizeof byte, "%02x", desc[j]);
                    hex += byte;
                }
                return hex;
            }
            at = next;
        }
    }
    return {};
}

std::string FileStamp(const std::string& path) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return {};
    const auto time = fs::last_write_time(path, ec);
    if (ec) return {};
    return path + " " + std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
}

}  // namespace

std::string ContentFolder::ExecutableStamp() {
    // Build ids are read from memory: no file is opened, and no file time is trusted (a faked
    // clock fakes those too).
    std::vector<std::string> ids;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            std::string id = BuildIdOf(*info);
            // An empty list marks the first object visited, which is the program itself.
            const bool self = static_cast<std::vector<std::string>*>(out)->empty();
            if (id.empty()) id = self ? FileStamp(Executable()) : std::string(info->dlpi_name ? info->dlpi_name : "");
            // A non-zero result stops the walk with the list still empty, so the stamp comes out
            // as "".
            if (self && id.empty()) return 1;  // the binary itself cannot be named
            static_cast<std::vector<std::string>*>(out)->push_back(id.empty() ? "-" : id);
            return 0;
        },
        &ids);
    if (ids.empty()) return {};
    std::string stamp;
    for (const std::string& id : ids) stamp += (stamp.empty() ? "" : " ") + id;
    return stamp;
}

}  // namespace app
