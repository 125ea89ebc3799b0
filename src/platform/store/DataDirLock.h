#pragma once

#include <memory>
#include <string>

namespace engine {

// Keeps a data folder to one running game: two copies on one folder would each save over
// the other's progress. The lock is an flock on a file in the folder, so the system drops
// it when the process ends however it ends, and a killed game never leaves it behind.
class DataDirLock {
public:
    static constexpr const char* FileName = "forecourt.lock";

    // Null and a one-line reason when the folder can't be written or another process holds
    // the lock.
    static std::unique_ptr<DataDirLock> Acquire(const std::string& dir, std::string& error);

    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    explicit DataDirLock(int fd) : fd(fd) {}
    int fd;
};

} // namespace engine
