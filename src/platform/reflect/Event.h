#pragma once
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
// gone is skipped.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        listeners_.push_back({nextId_, std::move(fn)});
        return nextId_++;
    }
    void RemoveListener(int id) { std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; }); }
    void RemoveAllListeners() { listeners_.clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(persistent.size()); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        std::vector<PersistentCall> calls = persistent;  // a call may rebind the event
        for (const PersistentCall& c : calls) c.Invoke();
        std::vector<Entry> copy = listeners_;
        for (const Entry& e : copy)
            if (e.fn) e.fn(args...);
    }

    std::vector<PersistentCall> persistent;

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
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
