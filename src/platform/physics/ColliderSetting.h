#pragma once
#include <cstdint>
#include <cstring>

namespace engine {

namespace watch {
// Bumped whenever a collider setting takes a new value: until it moves, the physics step
// knows no collider's settings differ from what its last look found.
inline uint64_t colliderSettings = 0;
}  // namespace watch

// A collider setting (trigger flag, centre, sizes) that reads and assigns like the plain value.
// Only a new value (bit for bit) counts as a change.
template <class T>
class ColliderSetting {
public:
    ColliderSetting(const T& v) : value_(v) {}
    ColliderSetting(const ColliderSetting&) = default;
    ColliderSetting& operator=(const T& v) {
        if (std::memcmp(&value_, &v, sizeof(T)) != 0) ++watch::colliderSettings;
        value_ = v;
        return *this;
    }
    ColliderSetting& operator=(const ColliderSetting& o) { return *this = o.value_; }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }

private:
    T value_;
};

// Level data reads and writes a setting as its value.
template <class T, class>
struct Serializer;

template <class T>
struct Serializer<ColliderSetting<T>, void> {
    template <class J, class Context>
    static bool Read(ColliderSetting<T>& v, const J& j, Context& ctx) {
        T value = v;
        const bool ok = Serializer<T, void>::Read(value, j, ctx);
        v = value;
        return ok;
    }
    template <class Context>
    static auto Write(const ColliderSetting<T>& v, Context& ctx) {
        return Serializer<T, void>::Write(v.get(), ctx);
    }
    template <class Context>
    static void Copy(ColliderSetting<T>& dst, const ColliderSetting<T>& src, Context& ctx) {
        T value = dst;
        Serializer<T, void>::Copy(value, src.get(), ctx);
        dst = value;
    }
    static auto Name() { return Serializer<T, void>::Name(); }
};

}  // namespace engine
