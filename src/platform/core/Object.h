#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;

// Slot + generation handles: a slot is recycled with a new generation, so a handle to a
// destroyed object can never alias a newer one.
class ObjectRegistry {
public:
    struct Handle {
        uint32_t slot = 0;
        uint32_t gen = 0;
    };
    static Handle Acquire();
    static void Release(Handle h);
    // Asked on every Ref read, so it must inline: it reads a plain view of the generations,
    // constant-initialised, instead of a function-local static with its guard.
    static bool IsAlive(Handle h) { return h.slot < genCount_ && genData_[h.slot] == h.gen && h.gen != 0; }

private:
    static std::vector<uint32_t>& gens() {
        static std::vector<uint32_t> g{0};  // slot 0 is never handed out
        return g;
    }
    // Kept in step with gens() by Acquire, the only place it grows.
    static inline const uint32_t* genData_ = nullptr;
    static inline size_t genCount_ = 0;
    static std::vector<uint32_t>& freeSlots();
};

// Base of everything that lives in a scene. Destruction is requested with Destroy and takes
// effect at the end of the frame; from the request on, every Ref to the object reads absent.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Every scene object's memory comes from memory::objects: the barrels, bills and vehicles
    // made and destroyed all through play reuse the blocks of those destroyed before.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t, std::align_val_t align) noexcept { ::operator delete(p, align); }

    int GetInstanceID() const { return instanceId_; }
    // A GameObject's name; a component has none of its own and reads empty.
    const std::string& name() const;
    bool IsDestroyed() const { return destroyed_; }
    ObjectRegistry::Handle handle() const { return handle_; }

    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* obj);

protected:
    // Makes every Ref to this object absent; the memory stays until the frame ends.
    void MarkDestroyed();
    friend class World;
    friend class GameObject;
    friend class Instantiator;

private:
    int instanceId_;
    ObjectRegistry::Handle handle_;
    bool destroyed_ = false;
    // Set by GameObject, the one kind with a name: components are most of the objects and
    // would each carry an empty string.
    bool named_ = false;
};

namespace detail {
template <class T>
const Object* AsObject(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>) return p;
    else return dynamic_cast<const Object*>(p);
}
}  // namespace detail

// A weak reference to a scene object (or to an interface that a scene object implements).
// Reads as null once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) { Reset(other.get()); }

    Ref& operator=(T* p) { Reset(p); return *this; }

    T* get() const { return (ptr_ && ObjectRegistry::IsAlive(h_)) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator T*() const { return get(); }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // The pointer held, even when the object is gone; for identity bookkeeping only.
    T* raw() const { return ptr_; }

private:
    void Reset(T* p) {
        ptr_ = p;
        h_ = {};
        if (p) {
            if (const Object* o = detail::AsObject(p)) {
                if (o->IsDestroyed()) ptr_ = nullptr;
                else h_ = o->handle();
            } else {
                ptr_ = nullptr;
            }
        }
    }
    T* ptr_ = nullptr;
    ObjectRegistry::Handle h_{};
};

// True when p names a live object.
template <class T>
bool IsAlive(const T* p) {
    if (!p) return false;
    const Object* o = detail::AsObject(p);
    return o && !o->IsDestroyed();
}

}  // namespace engine
