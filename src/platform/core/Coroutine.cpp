#include "platform/core/Coroutine.h"

#include "platform/core/Time.h"

#include <new>

namespace engine {

namespace {
// Frames up to kLargest bytes are kept in lists by size class once freed; larger ones are rare
// and go straight to the heap.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kLargest = 4096;
struct FreeFrame { FreeFrame* next; };
struct FrameLists {
    FreeFrame* heads[kLargest / kGrain] = {};
    ~FrameLists() {
        for (FreeFrame*& head : heads)
            while (FreeFrame* f = head) {
                head = f->next;
                ::operator delete(f);
            }
    }
};
thread_local FrameLists frameLists;

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }

std::suspend_always Suspend(Coroutine::promise_type& p, Coroutine::Wait kind) {
    p.wait = kind;
    p.suspendedFrame = Time::frameCount;
    return {};
}
}  // namespace

void* Coroutine::promise_type::operator new(std::size_t size) {
    if (size == 0 || size > kLargest) return ::operator new(size);
    FreeFrame*& head = frameLists.heads[ClassOf(size)];
    if (FreeFrame* f = head) {
        head = f->next;
        return f;
    }
    return ::operator new((ClassOf(size) + 1) * kGrain);
}

void Coroutine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    if (size == 0 || size > kLargest) {
        ::operator delete(frame);
        return;
    }
    FreeFrame*& head = frameLists.heads[ClassOf(size)];
    head = new (frame) FreeFrame{head};
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSeconds w) {
    until = Time::timeAsDouble + w.seconds;
    return Suspend(*this, Wait::GameTime);
}

std::suspend_always Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
    until = Time::unscaledTimeAsDouble + w.seconds;
    return Suspend(*this, Wait::RealTime);
}

std::suspend_always Coroutine::promise_type::await_transform(NextFrame) { return Suspend(*this, Wait::Frame); }

std::suspend_always Coroutine::promise_type::await_transform(WaitUntil w) {
    condition = std::move(w.condition);
    return Suspend(*this, Wait::Until);
}

std::suspend_always Coroutine::promise_type::await_transform(Coroutine&& c) {
    child = c.Release();
    if (child) child.promise().parent = Handle::from_promise(*this);
    wait = Wait::Child;
    suspendedFrame = Time::frameCount;
    return {};
}

}  // namespace engine
