/*
 * Takes an exclusive flock on a file in the data folder and holds it as long as the object lives.
 * The process id is written only after the lock is won, so a process that loses can read who holds
 * it.
 */
#include "platform/store/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

std::unique_ptr<DataDirLock> DataDirLock::Acquire(const std::string& dir, std::string& error) {
    const std::string path = (std::filesystem::path(dir) / FileName).string();
    // No O_TRUNC, since opening must not wipe the holder's id. O_CLOEXEC keeps a program started
    // by exec from inheriting the descriptor and with it the lock.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        // The first write into the folder: a read-only folder shows here.
        error = "data dir: cannot write to " + dir + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved now because pread and close may overwrite errno.
        const int err = errno;
        // The holder wrote its process id into the file.
        char pid[32] = {};
        const ssize_t n = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        std::string holder;
        // "4821\n" gives "4821"; a failed read (n = -1) or an empty file leaves holder empty.
        for (ssize_t i = 0; i < n && pid[i] >= '0' && pid[i] <= '9'; ++i) holder += pid[i];
        if (err == EWOULDBLOCK)
            error = "data dir: " + dir + " is in use by another running game" +
                    (holder.empty() ? std::string() : " (process " + holder + ")");
        else
            error = "data dir: cannot lock " + path + ": " + std::strerror(err);
        return nullptr;
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first so that a shorter id leaves no digits of a longer old one behind.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        error = "data dir: cannot write to " + dir + ": " + std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    error.clear();
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() { ::close(fd); }

} // namespace engine
