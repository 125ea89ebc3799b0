#include "app/ContentFolder.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace fs = std::filesystem;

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

std::string ContentFolder::ExecutableStamp() {
    const std::string self = Executable();
    if (self.empty()) return {};
    std::error_code ec;
    const uintmax_t size = fs::file_size(self, ec);
    if (ec) return {};
    const auto time = fs::last_write_time(self, ec);
    if (ec) return {};
    return self + " " + std::to_string(size) + " " + std::to_string(time.time_since_epoch().count());
}

}  // namespace app
