#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/reflect/Event.h"

using namespace engine;

namespace {

// The plain way an invocation can keep to the listeners it began with: copy them first.
class CopyingEvent {
public:
    int AddListener(std::function<void()> fn) {
        listeners.push_back({nextId, std::move(fn)});
        return nextId++;
    }
    void RemoveListener(int id) { std::erase_if(listeners, [id](const auto& e) { return e.first == id; }); }
    void RemoveAllListeners() { listeners.clear(); }
    int listenerCount() const { return static_cast<int>(listeners.size()); }
    void Invoke() const {
        auto copy = listeners;
        for (auto& [id, fn] : copy)
            if (fn) fn();
    }

private:
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextId = 1;
};

// Listeners that, called, note who they are and then edit the event they hang on: add a
// listener, remove one (themselves, a later one, one long gone), remove all, or invoke the
// event again from inside. The same seed drives the same edits on either event, so the
// notes must match call for call.
template <class E>
struct Script {
    E event;
    std::mt19937 rng;
    std::vector<std::string> notes;
    std::vector<int> ids;
    int depth = 0;
    int made = 0;

    explicit Script(unsigned seed) : rng(seed) {}

    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    void Add() {
        const int tag = made++;
        // Big enough that std::function keeps it on the heap, as real captures often are.
        const std::string padding(40, 'x');
        int* self = new int(0);
        auto fn = [this, tag, padding, self] { Called(tag, *self, padding.size()); };
        *self = event.AddListener(fn);
        ids.push_back(*self);
        owned.emplace_back(self);
    }

    void Called(int tag, int id, size_t) {
        notes.push_back(std::to_string(tag) + "@" + std::to_string(depth));
        switch (Roll(7)) {
            case 0: Add(); break;
            case 1: event.RemoveListener(id); break;
            case 2: if (!ids.empty()) event.RemoveListener(ids[static_cast<size_t>(Roll(static_cast<int>(ids.size())))]); break;
            case 3: if (Roll(4) == 0) event.RemoveAllListeners(); break;
            case 4:
                if (depth < 3) {
                    ++depth;
                    event.Invoke();
                    --depth;
                }
                break;
            default: break;
        }
        notes.push_back("n" + std::to_string(event.listenerCount()));
    }

    std::vector<std::unique_ptr<int>> owned;
};

TEST(EventTest, InvokingInPlaceMatchesInvokingACopyThroughRandomEdits) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        Script<Event<>> inPlace(seed);
        Script<CopyingEvent> copied(seed);
        for (int i = 0; i < 4; ++i) inPlace.Add(), copied.Add();
        for (int round = 0; round < 12; ++round) {
            if (inPlace.Roll(3) == 0) inPlace.Add();
            if (copied.Roll(3) == 0) copied.Add();
            inPlace.event.Invoke();
            copied.event.Invoke();
            inPlace.notes.push_back("end " + std::to_string(inPlace.event.listenerCount()));
            copied.notes.push_back("end " + std::to_string(copied.event.listenerCount()));
        }
        ASSERT_EQ(inPlace.notes, copied.notes) << "seed " << seed;
    }
}

TEST(EventTest, AListenerRemovedDuringACallStillRunsInItAndNeverAfter) {
    Event<int> event;
    std::vector<std::string> calls;
    int second = 0;
    event.AddListener([&](int n) {
        calls.push_back("a" + std::to_string(n));
        event.RemoveListener(second);
        event.AddListener([&](int m) { calls.push_back("c" + std::to_string(m)); });
    });
    second = event.AddListener([&](int n) { calls.push_back("b" + std::to_string(n)); });
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "c2"}));
    EXPECT_EQ(event.listenerCount(), 3);
}

}  // namespace
