#pragma once
#include <cstdio>
#include <string>

namespace app {

// The balance report's raw series: one CSV row of the game second, the level being played,
// the balance and the dollars earned so far by source, written as the run goes.
class BalanceLog {
public:
    BalanceLog() = default;
    BalanceLog(const BalanceLog&) = delete;
    BalanceLog& operator=(const BalanceLog&) = delete;
    ~BalanceLog();

    // False with a one-line reason when the file cannot be written.
    bool Open(const std::string& path, std::string& error);
    bool IsOpen() const { return file_ != nullptr; }
    void Sample(double gameSecond);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace app
