/*
 * Describes types at run time so that data loading, dumps, cloning and calls by name can reach
 * fields and methods. A FORECOURT_TYPE block defines a static registrar, which adds a TypeInfo
 * during static initialization and lets a TypeBuilder fill it. The builder wraps each member
 * pointer in functions that take void* and use the Serializer of the member's type. Later code
 * finds the info through TypeRegistry and runs those functions with the context for the job.
 * Serializers.h comes last because it needs the declarations made here.
 */
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Quoted.h"
#include "platform/reflect/Json.h"

namespace engine {

class Component;
class GameObject;

// ---- contexts handed to field readers, writers and copiers -------------------------------

// Reading level data. References are resolved through the callbacks of the loader.
struct ReadContext {
    // Either resolver may be left empty; references of that kind then fail to read.
    std::function<GameObject*(const std::string& path)> resolvePath;
    std::function<GameObject*(const std::string& prefab, std::string& error)> resolvePrefab;
    // Not owned. When null, messages are dropped but Fail still returns false.
    std::vector<std::string>* errors = nullptr;
    std::string where;  // "file: object path: Type.field"
    // Returns false so that a reader can fail in a single return statement. where is used as it
    // stands at that moment, so readers of lists and records extend it for each element and
    // restore it afterwards.
    bool Fail(const std::string& problem) {
        if (errors) errors->push_back(Quoted(where + ": " + problem));
        return false;
    }
};

// Writing values out (dumps, docs). Objects are written as their paths.
struct WriteContext {
    // If empty, references are written as null.
    std::function<Json(const Object*)> describe;
};

// Instantiate: source object -> its copy, for references inside the copied hierarchy.
// A flat list, sorted once the copy is built, so a kept context copies without allocating.
struct CloneContext {
    // Call Add for each object, then Seal, and only then copy fields: Mapped searches by halves
    // and misses entries in an unsorted list. Adding more later needs another Seal.
    std::vector<std::pair<const Object*, Object*>> map;
    void Add(const Object* original, Object* copy) { map.emplace_back(original, copy); }
    void Seal() { std::sort(map.begin(), map.end(), Before); }
    Object* Mapped(const Object* o) const {
        // The null in the search pair has no effect, as Before compares only the originals.
        // lower_bound may stop at a larger key or at the end, hence both tests below; a null
        // result means o has no copy.
        auto it = std::lower_bound(map.begin(), map.end(), std::pair<const Object*, Object*>{o, nullptr}, Before);
        return it != map.end() && it->first == o ? it->second : nullptr;
    }

private:
    static bool Before(const std::pair<const Object*, Object*>& a, const std::pair<const Object*, Object*>& b) {
        // Comparing unrelated pointers with < has no guaranteed order, whereas std::less gives the
        // total order that sort and lower_bound need.
        return std::less<const Object*>()(a.first, b.first);
    }
};

// ---- methods that level data and named delayed calls may call ------------------------------

enum class MethodArg { None, Bool, Int, Float, String, Object };

// Carries one argument. MethodInfo::arg tells which member counts; the others keep their defaults.
struct MethodValue {
    bool b = false;
    int i = 0;
    float f = 0.0f;
    std::string s;
    Ref<GameObject> obj;
};

struct MethodInfo {
    std::string name;
    MethodArg arg = MethodArg::None;
    // self must be the pointer made by the declaring type's cast. With just a Component at hand,
    // use Call, which finds that cast.
    std::function<void(void* self, const MethodValue&)> call;
    void Call(Component& c, const MethodValue& v) const;
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    std::string unit;
    std::string doc;
    // These three take the object that holds the field, not the field itself, and reach it through
    // a captured member pointer.
    std::function<bool(void* self, const Json&, ReadContext&)> read;
    std::function<Json(const void* self, WriteContext&)> write;
    std::function<void(void* dst, const void* src, CloneContext&)> copy;

    FieldInfo& Unit(std::string u) { unit = std::move(u); return *this; }
    FieldInfo& Doc(std::string d) { doc = std::move(d); return *this; }
};

// One entry per reflected component or record type.
struct TypeInfo {
    std::string name;
    // type_index has no default constructor, so void stands for "not set"; in baseType it also
    // marks a type without a base.
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    const TypeInfo* base = nullptr;  // linked once all types registered
    bool isComponent = false;
    uint8_t hookMask = 0;
    // Empty for records, abstract components and those without a default constructor, so test it
    // before calling. hookMask is filled under the same condition.
    std::function<std::unique_ptr<Component>()> create;
    // Set for abstract components too, because MethodInfo::Call needs it for methods that a base
    // declared. Empty for records.
    std::function<void*(Component*)> cast;  // Component* -> pointer to this type
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Searches this type, then its bases.
    const FieldInfo* FindField(const std::string& n, const TypeInfo** owner = nullptr) const;
    const MethodInfo* FindMethod(const std::string& n, const TypeInfo** owner = nullptr) const;
};

// Static access to one shared table. A null result means the type is not registered. No function
// here removes an entry, so the pointers handed out stay good while the table exists.
class TypeRegistry {
public:
    static TypeInfo& Add(TypeInfo info);
    static const TypeInfo* Find(const std::string& name);
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Of(const Component& c);
    static std::string NameOf(const Component& c);
    static const MethodInfo* FindMethod(const Component& c, const std::string& method);
    // Every registered component type, sorted by name.
    static std::vector<const TypeInfo*> Components();

private:
    static void Link();
};

// ---- value serializers ------------------------------------------------------------------

template <class T, class = void>
struct Serializer;  // Read, Write, Copy, Name

namespace detail {
bool ReadStruct(const TypeInfo& t, void* self, const Json& j, ReadContext& ctx);
Json WriteStruct(const TypeInfo& t, const void* self, WriteContext& ctx);
void CopyStruct(const TypeInfo& t, void* dst, const void* src, CloneContext& ctx);
const TypeInfo& StructInfo(std::type_index type, const char* fallbackName);
std::string JsonKind(const Json& j);
}  // namespace detail

template <class T>
struct TypeBuilder {
    // Refers to the entry already in the registry, not to a copy.
    TypeInfo& info;

    // The closures know T and F, which the void* signatures hide. The returned reference points
    // into a vector and may dangle after the next Field call, so chain Unit and Doc to it straight
    // away.
    template <class F>
    FieldInfo& Field(const std::string& name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.typeName = Serializer<F>::Name();
        f.read = [member](void* self, const Json& j, ReadContext& ctx) {
            return Serializer<F>::Read(static_cast<T*>(self)->*member, j, ctx);
        };
        f.write = [member](const void* self, WriteContext& ctx) {
            return Serializer<F>::Write(static_cast<const T*>(self)->*member, ctx);
        };
        f.copy = [member](void* dst, const void* src, CloneContext& ctx) {
            Serializer<F>::Copy(static_cast<T*>(dst)->*member, static_cast<const T*>(src)->*member, ctx);
        };
        info.fields.push_back(std::move(f));
        return info.fields.back();
    }

    // The parameter type of m picks the overload and thereby the MethodArg that loaded calls are
    // checked against. Methods that are const, return a value or take other parameters match none
    // of them and do not compile.
    void Method(const std::string& name, void (T::*m)()) {
        AddMethod(name, MethodArg::None, [m](void* s, const MethodValue&) { (static_cast<T*>(s)->*m)(); });
    }
    void Method(const std::string& name, void (T::*m)(bool)) {
        AddMethod(name, MethodArg::Bool, [m](void* s, const MethodValue& v) { (static_cast<T*>(s)->*m)(v.b); });
    }
    void Method(const std::string& name, void (T::*m)(int)) {
        AddMethod(name, MethodArg::Int, [m](void* s, const MethodValue& v) { (static_cast<T*>(s)->*m)(v.i); });
    }
    void Method(const std::string& name, void (T::*m)(float)) {
        AddMethod(name, MethodArg::Float, [m](void* s, const MethodValue& v) { (static_cast<T*>(s)->*m)(v.f); });
    }
    void Method(const std::string& name, void (T::*m)(const std::string&)) {
        AddMethod(name, MethodArg::String, [m](void* s, const MethodValue& v) { (static_cast<T*>(s)->*m)(v.s); });
    }
    void Method(const std::string& name, void (T::*m)(GameObject*)) {
        // An empty reference arrives as null, so methods taking a GameObject pointer must expect
        // it.
        AddMethod(name, MethodArg::Object, [m](void* s, const MethodValue& v) { (static_cast<T*>(s)->*m)(v.obj.get()); });
    }

private:
    void AddMethod(const std::string& name, MethodArg arg, std::function<void(void*, const MethodValue&)> fn) {
        info.methods.push_back(MethodInfo{name, arg, std::move(fn)});
    }
};

template <class T, class Base>
struct TypeRegistrar {
    TypeRegistrar(const char* name, void (*reflect)(TypeBuilder<T>&)) {
        TypeInfo info;
        info.name = name;
        info.type = typeid(T);
        // A record names itself as its base. Stored as it is, that would link the type to itself
        // and walks up the bases would never end, so void is stored instead.
        info.baseType = std::is_same_v<T, Base> ? std::type_index(typeid(void)) : std::type_index(typeid(Base));
        if constexpr (std::is_base_of_v<Component, T>) {
            info.isComponent = true;
            // The cast shifts the address where Component is not at the start of T. It does not
            // check, so c must really be a T.
            info.cast = [](Component* c) -> void* { return static_cast<T*>(c); };
            // Types that fail this test are still registered, so derived types can inherit their
            // fields and methods, but they cannot be created by name.
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                info.create = [] { return std::unique_ptr<Component>(new T()); };
                info.hookMask = HookMaskOf<T>();
            }
        }
        TypeInfo& added = TypeRegistry::Add(std::move(info));
        TypeBuilder<T> builder{added};
        if (reflect) reflect(builder);
    }
};

}  // namespace engine

// Two levels are needed because ## joins its operands unexpanded; passing through the outer macro
// expands arguments that are macros themselves.
#define FORECOURT_CAT_(a, b) a##b
#define FORECOURT_CAT(a, b) FORECOURT_CAT_(a, b)

// Registers a component or record type with its fields and callable methods:
//   FORECOURT_TYPE(Pump, Behaviour) { t.Field("fillDuration", &Pump::fillDuration).Unit("s"); }
// Records (plain structs held in fields) pass themselves as the base.
#define FORECOURT_TYPE(Type, Base)                                                         \
    static void FORECOURT_CAT(ReflectType_, Type)(::engine::TypeBuilder<Type>&);          \
    static const ::engine::TypeRegistrar<Type, Base> FORECOURT_CAT(typeRegistrar_, Type)( \
        #Type, &FORECOURT_CAT(ReflectType_, Type));                                        \
    static void FORECOURT_CAT(ReflectType_, Type)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)

#include "platform/reflect/Serializers.h"
