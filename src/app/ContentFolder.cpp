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

}  // namespace app
