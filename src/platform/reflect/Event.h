#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/reflect/TypeRegistry.h"

namespace engine {

// A call that level data binds to an event: a method of a component (or of the GameObject
// itself, component "GameObject") on a target object, with an optional fixed argument.
struct PersistentCall {
    Ref<GameObject> target;
    std::string component;
    std::string method;
    MethodArg argKind = MethodArg::None;
    MethodValue arg;

    void Invoke() const;
};

namespace detail {
bool ReadPersistentCalls(std::vector<PersistentCall>& out, const Json& j, ReadContext& ctx);
Json WritePersistentCalls(const std::vector<PersistentCall>& calls, WriteContext& ctx);
void CopyPersistentCalls(std::vector<PersistentCall>& d, const std::vector<PersistentCall>& s, CloneContext& ctx);
// GameObject's own methods that level data may call ("SetActive").
const MethodInfo* FindGameObjectMethod(const std::string& name);
}  // namespace detail

// An event with calls bound by level data plus listeners added at run time. Invoking runs
// the level-data calls first, in order, then the run-time listeners; a call whose target is
// gone is skipped. An invocation runs the listeners there were when it began: one added
// during it waits for the next, one removed during it still runs in it.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) {
        for (Entry& e : listeners_)
            if (e.id == id && !e.removedAt) Remove(e);
        Tidy();
    }
    void RemoveAllListeners() {
        for (Entry& e : listeners_)
            if (!e.removedAt) Remove(e);
        Tidy();
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent.size()); }
    int listenerCount() const {
        int n = 0;
        for (const Entry& e : listeners_) n += e.removedAt ? 0 : 1;
        return n;
    }

    // Walks the lists in place instead of copying them, so pressing a button costs no
    // memory. Entries removed meanwhile are only marked until the outermost call ends, and
    // the listener running is moved out of the list while it runs, since one it adds may
    // make the list move.
    void Invoke(Args... args) const {
        // Nothing rebinds level-data calls at run time; they are read where they stand.
        for (size_t i = 0; i < persistent.size(); ++i) persistent[i].Invoke();
        const size_t count = listeners_.size();
        const uint64_t began = stamp_;
        ++depth_;
        for (size_t i = 0; i < count; ++i) {
            Entry& e = listeners_[i];
            if (e.removedAt && e.removedAt <= began) continue;
            if (e.running) {
                // Invoked again from inside this listener: call the one running.
                if (*e.running) (*e.running)(args...);
                continue;
            }
            if (!e.fn) continue;
            Listener fn = std::move(e.fn);
            e.running = &fn;
            fn(args...);
            listeners_[i].running = nullptr;
            listeners_[i].fn = std::move(fn);
        }
        --depth_;
        Tidy();
    }

    std::vector<PersistentCall> persistent;

private:
    struct Entry {
        int id;
        Listener fn;
        uint64_t removedAt = 0;      // stamp of the removal; 0 while listed
        Listener* running = nullptr;  // while its call runs, where its function is
    };
    void Remove(Entry& e) { e.removedAt = ++stamp_; }
    // Drops removed entries once no invocation is walking the list.
    void Tidy() const {
        if (depth_ == 0) std::erase_if(listeners_, [](const Entry& e) { return e.removedAt != 0; });
    }

    mutable std::vector<Entry> listeners_;
    mutable int depth_ = 0;
    mutable uint64_t stamp_ = 0;
    int nextId_ = 1;
};

// Level data: [{"target": "Door", "component": "GameObject", "method": "SetActive", "arg": true}]
template <class... Args>
struct Serializer<Event<Args...>> {
    static bool Read(Event<Args...>& v, const Json& j, ReadContext& ctx) {
        return detail::ReadPersistentCalls(v.persistent, j, ctx);
    }
    static Json Write(const Event<Args...>& v, WriteContext& ctx) { return detail::WritePersistentCalls(v.persistent, ctx); }
    static void Copy(Event<Args...>& d, const Event<Args...>& s, CloneContext& ctx) {
        detail::CopyPersistentCalls(d.persistent, s.persistent, ctx);
    }
    static std::string Name() { return "event"; }
};

}  // namespace engine
