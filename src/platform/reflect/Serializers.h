/*
 * Converts single field values between Json and C++ and copies them between objects, the
 * conversion being picked at compile time from the field's type. Each specialization offers the
 * same Read, Write, Copy and Name, so lists and records nest by calling the serializer of their
 * element or field. A Read reports a mismatch through ReadContext::Fail and assigns its target
 * only once the value has passed its checks; records differ, since they are filled field by field.
 * Among the serializers here, references are the ones that use the callbacks and the clone map of
 * the contexts; the others ignore them or hand them on.
 */
#pragma once
// Value serializers for reflected fields. Included by TypeRegistry.h.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// "engine::Pump" -> "Pump", from the compiler's own spelling of T.
template <class T>
std::string TypeNameOf() {
    // GCC spells the argument as "[with T = engine::Pump; ...]" and Clang as "[T = engine::Pump]",
    // so the name starts after "T = " and ends at whichever of ; or ] comes first.
    std::string_view f = __PRETTY_FUNCTION__;
    size_t start = f.find("T = ") + 4;
    size_t end = f.find_first_of(";]", start);
    std::string_view full = f.substr(start, end - start);
    size_t colon = full.rfind("::");
    return std::string(colon == std::string_view::npos ? full : full.substr(colon + 2));
}

// Records: plain structs registered with FORECOURT_TYPE(Record, Record).
template <class T, class>
struct Serializer {
    // The primary template catches what no specialization matches, so a raw pointer or a double
    // field stops the build here. A class that was never registered does compile, but StructInfo
    // then gives an info without fields and each key is refused as unknown.
    static_assert(std::is_class_v<T>, "no serializer for this field type");
    static const TypeInfo& Info() { return detail::StructInfo(typeid(T), "record"); }
    // Fields missing from the object keep the value v already had, and fields read before or after
    // a failing one stay changed, so a false result can leave v partly updated.
    static bool Read(T& v, const Json& j, ReadContext& ctx) { return detail::ReadStruct(Info(), &v, j, ctx); }
    static Json Write(const T& v, WriteContext& ctx) { return detail::WriteStruct(Info(), &v, ctx); }
    static void Copy(T& dst, const T& src, CloneContext& ctx) { detail::CopyStruct(Info(), &dst, &src, ctx); }
    static std::string Name() { return TypeNameOf<T>(); }
};

template <>
struct Serializer<bool> {
    static bool Read(bool& v, const Json& j, ReadContext& ctx) {
        // Strict about the kind: 0, 1 and the text "true" are refused and v keeps its old value.
        if (!j.is_boolean()) return ctx.Fail("expected true or false, got " + detail::JsonKind(j));
        v = j.get<bool>();
        return true;
    }
    static Json Write(const bool& v, WriteContext&) { return v; }
    static void Copy(bool& d, const bool& s, CloneContext&) { d = s; }
    static std::string Name() { return "bool"; }
};

template <>
struct Serializer<int> {
    static bool Read(int& v, const Json& j, ReadContext& ctx) {
        // A number held as floating point is refused even when it is whole, so 3 passes and 3.0
        // does not.
        if (!j.is_number_integer()) return ctx.Fail("expected a whole number, got " + detail::JsonKind(j));
        v = j.get<int>();
        return true;
    }
    static Json Write(const int& v, WriteContext&) { return v; }
    static void Copy(int& d, const int& s, CloneContext&) { d = s; }
    static std::string Name() { return "int"; }
};

template <>
struct Serializer<float> {
    static bool Read(float& v, const Json& j, ReadContext& ctx) {
        // Whole numbers pass as well, so 2 and 2.0 both read as 2.0f.
        if (!j.is_number()) return ctx.Fail("expected a number, got " + detail::JsonKind(j));
        v = j.get<float>();
        return true;
    }
    static Json Write(const float& v, WriteContext&) { return v; }
    static void Copy(float& d, const float& s, CloneContext&) { d = s; }
    static std::string Name() { return "float"; }
};

template <>
struct Serializer<std::string> {
    static bool Read(std::string& v, const Json& j, ReadContext& ctx) {
        if (!j.is_string()) return ctx.Fail("expected a text, got " + detail::JsonKind(j));
        v = j.get<std::string>();
        return true;
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
    static void Copy(std::string& d, const std::string& s, CloneContext&) { d = s; }
    static std::string Name() { return "string"; }
};

template <class E>
struct Serializer<E, std::enable_if_t<std::is_enum_v<E>>> {
    // The null pointer carries only its type, by which overload resolution picks the table. An
    // enum used as a field therefore needs an EnumTableOf that can be found for it.
    static const EnumTable& Table() { return EnumTableOf(static_cast<E*>(nullptr)); }
    // Accepts a name or a whole number. The number must be one the table has a name for, so an
    // unnamed value cannot enter this way.
    static bool Read(E& v, const Json& j, ReadContext& ctx) {
        int value = 0;
        if (j.is_string()) {
            // Built with append: "'" + temporary trips a g++ 12 -Wrestrict false alarm in release.
            if (!Table().ValueOf(j.get<std::string>(), value))
                return ctx.Fail(std::string("'").append(j.get<std::string>()) + "' is not a " + Name());
        } else if (j.is_number_integer()) {
            value = j.get<int>();
            if (!Table().NameOf(value)) return ctx.Fail(std::to_string(value) + " is not a " + Name());
        } else {
            return ctx.Fail("expected a " + Name() + " name, got " + detail::JsonKind(j));
        }
        v = static_cast<E>(value);
        return true;
    }
    static Json Write(const E& v, WriteContext&) {
        // A value without a name is still written, as its number, so a dump shows it; Read would
        // refuse that number.
        const std::string* n = Table().NameOf(static_cast<int>(v));
        return n ? Json(*n) : Json(static_cast<int>(v));
    }
    static void Copy(E& d, const E& s, CloneContext&) { d = s; }
    static std::string Name() { return TypeNameOf<E>(); }
};

namespace detail {
// Accepts minN to n numbers. Entries beyond the end of the list keep what out held, so a caller
// that allows fewer than n must preset them.
bool ReadFloats(float* out, size_t n, size_t minN, const Json& j, ReadContext& ctx, const char* what);
Json WriteFloats(const float* in, size_t n);
}  // namespace detail

template <>
struct Serializer<Vector2> {
    static bool Read(Vector2& v, const Json& j, ReadContext& ctx) {
        // Needs no initial values: minN equals n here, so success means both entries were written.
        float f[2];
        if (!detail::ReadFloats(f, 2, 2, j, ctx, "[x, y]")) return false;
        v = Vector2(f[0], f[1]);
        return true;
    }
    static Json Write(const Vector2& v, WriteContext&) { float f[2] = {v.x, v.y}; return detail::WriteFloats(f, 2); }
    static void Copy(Vector2& d, const Vector2& s, CloneContext&) { d = s; }
    static std::string Name() { return "Vector2"; }
};

template <>
struct Serializer<Vector3> {
    static bool Read(Vector3& v, const Json& j, ReadContext& ctx) {
        float f[3];
        if (!detail::ReadFloats(f, 3, 3, j, ctx, "[x, y, z]")) return false;
        v = Vector3(f[0], f[1], f[2]);
        return true;
    }
    static Json Write(const Vector3& v, WriteContext&) { float f[3] = {v.x, v.y, v.z}; return detail::WriteFloats(f, 3); }
    static void Copy(Vector3& d, const Vector3& s, CloneContext&) { d = s; }
    static std::string Name() { return "Vector3"; }
};

// Rotations are written as Euler angles in degrees.
template <>
struct Serializer<Quaternion> {
    static bool Read(Quaternion& v, const Json& j, ReadContext& ctx) {
        float f[3];
        if (!detail::ReadFloats(f, 3, 3, j, ctx, "Euler angles [x, y, z]")) return false;
        v = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    static Json Write(const Quaternion& v, WriteContext&) {
        // The angles are worked out from the stored rotation. Many sets of angles describe one
        // rotation, so these need not be the numbers that were read.
        Vector3 e = v.eulerAngles();
        float f[3] = {e.x, e.y, e.z};
        return detail::WriteFloats(f, 3);
    }
    static void Copy(Quaternion& d, const Quaternion& s, CloneContext&) { d = s; }
    static std::string Name() { return "rotation"; }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct Serializer<Color> {
    static bool Read(Color& v, const Json& j, ReadContext& ctx);
    // Writes the list form with alpha even if the colour was read from a hex text; Read accepts
    // either.
    static Json Write(const Color& v, WriteContext&) { float f[4] = {v.r, v.g, v.b, v.a}; return detail::WriteFloats(f, 4); }
    static void Copy(Color& d, const Color& s, CloneContext&) { d = s; }
    static std::string Name() { return "Color"; }
};

// References: an object path ("Station/Pump 1"), {"prefab": "vehicles/Car"} for a template,
// or null. The field's type picks the component on the named object.
template <class T>
struct Serializer<Ref<T>> {
    // Turns the object that was named into what the field holds. Only the GetComponent branch can
    // come back null for an existing object, and if constexpr keeps that call from being
    // instantiated for GameObject and Transform.
    static T* Pick(GameObject* go) {
        if (!go) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return go;
        else if constexpr (std::is_same_v<T, Transform>) return &go->transform();
        else return go->GetComponent<T>();
    }
    // Works in two steps, each with its own error: the loader's callbacks turn the path or prefab
    // name into a GameObject, then Pick looks for T on it. Null clears the reference and counts as
    // success.
    static bool Read(Ref<T>& v, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return true;
        }
        GameObject* go = nullptr;
        std::string label;
        if (j.is_string()) {
            label = j.get<std::string>();
            // With no callback set, the reference fails like a path that leads nowhere, instead of
            // calling an empty function.
            go = ctx.resolvePath ? ctx.resolvePath(label) : nullptr;
            if (!go) return ctx.Fail("dangling reference '" + label + "'");
        } else if (j.is_object() && j.size() == 1 && j.contains("prefab") && j["prefab"].is_string()) {
            label = j["prefab"].get<std::string>();
            std::string error;
            go = ctx.resolvePrefab ? ctx.resolvePrefab(label, error) : nullptr;
            // The reason given by resolvePrefab goes before the general message.
            if (!go) return ctx.Fail(error.empty() ? "unknown prefab '" + label + "'" : error);
        } else {
            return ctx.Fail("expected an object path, {\"prefab\": name} or null, got " + detail::JsonKind(j));
        }
        T* p = Pick(go);
        if (!p) return ctx.Fail("'" + label + "' has no " + Name());
        v = p;
        return true;
    }
    static Json Write(const Ref<T>& v, WriteContext& ctx) {
        T* p = v.get();
        if (!p) return nullptr;
        // An empty reference and a missing describe callback both give null, so the output alone
        // does not tell them apart.
        return ctx.describe ? ctx.describe(detail::AsObject(p)) : Json(nullptr);
    }
    // A reference into the cloned hierarchy is redirected to the copy, while one to an object
    // outside it goes on pointing at the original. Mapped does a binary search, so the context
    // must have been sealed before this runs.
    static void Copy(Ref<T>& d, const Ref<T>& s, CloneContext& ctx) {
        T* p = s.get();
        if (!p) {
            d = nullptr;
            return;
        }
        if (Object* m = ctx.Mapped(detail::AsObject(p))) {
            // static_cast compiles only if T derives from Object, and relies on the copy having
            // the type of its original. For another T, such as an interface, dynamic_cast goes
            // across from Object and gives null if the copy is not a T.
            if constexpr (std::is_base_of_v<Object, T>) d = static_cast<T*>(m);
            else d = dynamic_cast<T*>(m);
        } else {
            d = p;
        }
    }
    static std::string Name() { return TypeNameOf<T>(); }
};

// Any allocator: lists inside engine objects draw from the engine's own memory.
template <class T, class A>
struct Serializer<std::vector<T, A>> {
    static bool Read(std::vector<T, A>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) return ctx.Fail("expected a list, got " + detail::JsonKind(j));
        // Elements go into a fresh list that replaces v only if all of them were read, so one bad
        // element leaves the old list whole.
        std::vector<T, A> out(j.size());
        bool ok = true;
        const size_t mark = ctx.where.size();
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.where.resize(mark);
            ctx.where.append("[").append(std::to_string(i)).append("]");
            // Read stands before "&& ok" so that it still runs after a failure, and one load
            // reports each bad element. The path in where grows by the index and is cut back to
            // mark first, giving field[0], then field[1].
            ok = Serializer<T>::Read(out[i], j[i], ctx) && ok;
        }
        ctx.where.resize(mark);
        if (ok) v = std::move(out);
        return ok;
    }
    static Json Write(const std::vector<T, A>& v, WriteContext& ctx) {
        Json a = Json::array();
        for (const T& e : v) a.push_back(Serializer<T>::Write(e, ctx));
        return a;
    }
    static void Copy(std::vector<T, A>& d, const std::vector<T, A>& s, CloneContext& ctx) {
        // Copies element by element because plain vector assignment would leave references
        // pointing into the source hierarchy. Elements d already has are copied into in place.
        d.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i) Serializer<T>::Copy(d[i], s[i], ctx);
    }
    static std::string Name() { return "list of " + Serializer<T>::Name(); }
};

}  // namespace engine
