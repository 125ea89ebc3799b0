/*
 * Turns each co_await in a sequence into a record in its promise: the kind of wait, the frame it
 * began in, and the deadline, condition or child that ends it. Each overload returns
 * suspend_always, so control goes back to whoever resumed the sequence, and nothing here resumes
 * it.
 */
#include "platform/core/Coroutine.h"

#include "platform/core/BlockLists.h"
#include "platform/core/Time.h"

namespace engine {

namespace {
std::suspend_always Suspend(Coroutine::promise_type& p, Coroutine::Wait kind) {
    p.wait = kind;
    p.suspendedFrame = Time::frameCount;
    return {};
}
}  // namespace

void* Coroutine::promise_type::operator new(std::size_t size) { return memory::frames.Take(size); }

void Coroutine::promise_type::operator delete(void* frame, std::size_t size) noexcept { memory::frames.Give(frame, size); }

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
    // Release empties c, so its destructor leaves the frame alone. An empty c still suspends, with
    // a null child.
    child = c.Release();
    if (child) child.promise().parent = Handle::from_promise(*this);
    wait = Wait::Child;
    suspendedFrame = Time::frameCount;
    return {};
}

}  // namespace engine
