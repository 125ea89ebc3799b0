#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Awaitables for timed sequences. A sequence that suspends in one frame resumes in a
// later frame at the earliest, even for a zero wait.
struct WaitForSeconds { float seconds; };          // game (scaled) time
struct WaitForSecondsRealtime { float seconds; };  // unscaled time
struct NextFrame {};
struct WaitUntil { std::function<bool()> condition; };

struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// Return type of a timed sequence: `Coroutine Blink() { co_await WaitForSeconds{0.5f}; ... }`.
// Awaiting another Coroutine runs it to completion first.
class Coroutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class Wait { None, GameTime, RealTime, Frame, Until, Child };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0.0;
        int64_t suspendedFrame = 0;
        std::function<bool()> condition;
        Handle child;
        Handle parent;

        // Frames come from a free list by size, so a sequence started every few seconds
        // reuses the memory of the last one instead of going to the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        std::suspend_always await_transform(WaitForSeconds w);
        std::suspend_always await_transform(WaitForSecondsRealtime w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(Coroutine&& child);
        std::suspend_always await_transform(Coroutine& child) { return await_transform(std::move(child)); }
    };

    Coroutine() = default;
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    Handle Release() { return std::exchange(h_, {}); }

private:
    explicit Coroutine(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

}  // namespace engine
