#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/BlockLists.h"

namespace engine {

template <class Signature>
class Function;

// A callable like std::function whose captures live in a block from the engine's part
// lists instead of the heap. The SDK's answers nest one callback inside the next, each too
// big for std::function's own small buffer; these blocks are handed out again for every
// ad after the first, so watching one costs no fresh memory.
template <class R, class... Args>
class Function<R(Args...)> {
public:
    Function() = default;
    Function(std::nullptr_t) {}
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, Function> && std::is_invocable_r_v<R, D&, Args...>>>
    Function(F&& f) {
        if constexpr (std::is_pointer_v<D>) {
            if (!f) return;  // a null function pointer stays empty
        } else if constexpr (requires(const D& d) { d == nullptr; }) {
            if (f == nullptr) return;  // so does an empty std::function
        }
        static_assert(alignof(D) <= 16, "the lists hand out blocks aligned as the heap does");
        target_ = new (memory::parts.Take(sizeof(D))) D(std::forward<F>(f));
        ops_ = &OpsFor<D>::table;
    }
    Function(const Function& other) {
        if (other.ops_) target_ = other.ops_->copy(other.target_), ops_ = other.ops_;
    }
    Function(Function&& other) noexcept : target_(std::exchange(other.target_, nullptr)), ops_(std::exchange(other.ops_, nullptr)) {}
    Function& operator=(Function other) noexcept {
        std::swap(target_, other.target_);
        std::swap(ops_, other.ops_);
        return *this;
    }
    Function& operator=(std::nullptr_t) noexcept {
        Reset();
        return *this;
    }
    ~Function() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    R operator()(Args... args) const { return ops_->invoke(target_, std::forward<Args>(args)...); }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void* (*copy)(const void*);
        void (*destroy)(void*);
    };
    template <class D>
    struct OpsFor {
        static R Invoke(void* t, Args&&... args) { return (*static_cast<D*>(t))(std::forward<Args>(args)...); }
        static void* Copy(const void* t) { return new (memory::parts.Take(sizeof(D))) D(*static_cast<const D*>(t)); }
        static void Destroy(void* t) {
            static_cast<D*>(t)->~D();
            memory::parts.Give(t, sizeof(D));
        }
        static constexpr Ops table{&Invoke, &Copy, &Destroy};
    };
    void Reset() noexcept {
        if (ops_) ops_->destroy(target_);
        target_ = nullptr;
        ops_ = nullptr;
    }

    void* target_ = nullptr;
    const Ops* ops_ = nullptr;
};

}  // namespace engine
