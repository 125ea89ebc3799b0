#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

enum class LogType { Log, Warning, Error, Exception };

// Subscriber list behind Debug::logMessageReceived. Handlers run on the
// thread that logged, outside the lock, so they may log, subscribe or
// unsubscribe (themselves or others) while being called.
class LogMessageEvent {
public:
    using Handler = std::function<void(const std::string& message, const std::string& stackTrace, LogType type)>;

    constexpr LogMessageEvent() = default;
    LogMessageEvent(const LogMessageEvent&) = delete;
    LogMessageEvent& operator=(const LogMessageEvent&) = delete;

    // Returns a handle for Unsubscribe; handles are never reused.
    int Subscribe(Handler handler);
    // False when the handle is unknown or already gone.
    bool Unsubscribe(int handle);
    void Dispatch(const std::string& message, const std::string& stackTrace, LogType type);

private:
    struct Entry {
        int handle;
        Handler handler;
        std::atomic<bool> live{true};
    };

    std::mutex mutex;
    std::vector<std::shared_ptr<Entry>> entries;
    int nextHandle = 1;
};

// Callers build their own strings; there is deliberately no printf-style API.
class Debug {
public:
    static void Log(const std::string& message);
    static void LogWarning(const std::string& message);
    static void LogError(const std::string& message);
    static void LogException(const std::string& message);

    // Echo of each line to stderr, on by default.
    static void SetEcho(bool on);
    static bool Echo();

    static LogMessageEvent logMessageReceived;

private:
    static void Write(LogType type, const std::string& message);
};

} // namespace engine
