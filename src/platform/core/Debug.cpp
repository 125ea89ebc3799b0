#include "platform/core/Debug.h"

#include "platform/core/Quoted.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

std::atomic<bool> echo{true};

// A handler that logs would otherwise feed itself forever; nested messages
// still reach stderr but are not dispatched again.
thread_local int dispatchDepth = 0;

const char* Prefix(LogType type) {
    switch (type) {
    case LogType::Log: return "[info] ";
    case LogType::Warning: return "[warning] ";
    case LogType::Error: return "[error] ";
    case LogType::Exception: return "[exception] ";
    }
    return "[info] ";
}

} // namespace

// constinit: code logging from other static initialisers must find it ready.
constinit LogMessageEvent Debug::logMessageReceived;

int LogMessageEvent::Subscribe(Handler handler) {
    auto entry = std::make_shared<Entry>();
    entry->handler = std::move(handler);
    std::lock_guard lock(mutex);
    entry->handle = nextHandle++;
    entries.push_back(entry);
    return entry->handle;
}

bool LogMessageEvent::Unsubscribe(int handle) {
    std::lock_guard lock(mutex);
    auto it = std::find_if(entries.begin(), entries.end(),
                           [handle](const auto& e) { return e->handle == handle; });
    if (it == entries.end()) return false;
    // A dispatch in flight holds its own copy; the flag stops it calling us.
    (*it)->live = false;
    entries.erase(it);
    return true;
}

void LogMessageEvent::Dispatch(const std::string& message, const std::string& stackTrace, LogType type) {
    if (dispatchDepth > 0) return;
    std::vector<std::shared_ptr<Entry>> snapshot;
    {
        std::lock_guard lock(mutex);
        if (entries.empty()) return;
        snapshot = entries;
    }
    ++dispatchDepth;
    for (const auto& entry : snapshot) {
        if (entry->live) entry->handler(message, stackTrace, type);
    }
    --dispatchDepth;
}

void Debug::Write(LogType type, const std::string& message) {
    if (echo) {
        // One call per line so lines from different threads don't interleave.
        std::string line = Prefix(type);
        line += Quoted(message);
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
    logMessageReceived.Dispatch(message, std::string(), type);
}

void Debug::Log(const std::string& message) { Write(LogType::Log, message); }
void Debug::LogWarning(const std::string& message) { Write(LogType::Warning, message); }
void Debug::LogError(const std::string& message) { Write(LogType::Error, message); }
void Debug::LogException(const std::string& message) { Write(LogType::Exception, message); }

void Debug::SetEcho(bool on) { echo = on; }
bool Debug::Echo() { return echo; }

} // namespace engine
