/*
 * Holds the one table of reflected types and the parts of reading, writing and copying that need
 * no template. Types enter through Add; the lookups first run Link, which resolves base pointers,
 * and searches for fields and methods then walk from a type to its bases. The record helpers drive
 * the per-field functions stored in a TypeInfo. The last part uses the same tables to load, write,
 * clone and invoke calls that data names by component and method. The table has no lock, so adding
 * types must not overlap with lookups on another thread.
 */
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <deque>

#include "platform/core/Debug.h"
#include "platform/reflect/Event.h"

namespace engine {

namespace {
// Both maps and TypeInfo::base point into types, which works because push_back on a deque leaves
// existing elements in place. linked is false when a type was added since the bases were last
// resolved.
struct Tables {
    std::deque<TypeInfo> types;  // stable addresses
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    bool linked = false;
};
Tables& tables() {
    // Created on first use, because registrars are static objects in other source files and may
    // run before the statics of this one.
    static Tables t;
    return t;
}
}  // namespace

// Matches by address, not by name, so this must be the entry held in the registry. A copy of it,
// or a method of an unrelated type, matches nothing and the call does nothing.
void MethodInfo::Call(Component& c, const MethodValue& v) const {
    const TypeInfo* t = TypeRegistry::Of(c);
    // Methods are stored against the type that declared them; find that type's cast.
    for (; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (&m == this) {
                // The stored function casts its void* straight to the declaring type, so it must
                // get the pointer made by that type's own cast; with multiple inheritance the
                // address can differ from that of the Component.
                call(t->cast(&c), v);
                return;
            }
}

// The nearest type wins, so a field registered again in a derived type hides the base's one. owner
// is set only on success. The walk needs linked bases, which an info obtained from a lookup has.
const FieldInfo* TypeInfo::FindField(const std::string& n, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == n) {
                if (owner) *owner = t;
                return &f;
            }
    return nullptr;
}

// Same walk as FindField. The result points into the owner's methods list, so it meets the address
// test in MethodInfo::Call.
const MethodInfo* TypeInfo::FindMethod(const std::string& n, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == n) {
                if (owner) *owner = t;
                return &m;
            }
    return nullptr;
}

// A repeated name or type takes over the map entry, while the earlier info stays in types. The
// registrar fills in fields and methods through the returned reference, after the maps already
// point to it.
TypeInfo& TypeRegistry::Add(TypeInfo info) {
    Tables& t = tables();
    t.types.push_back(std::move(info));
    TypeInfo& added = t.types.back();
    t.byName[added.name] = &added;
    t.byType[added.type] = &added;
    t.linked = false;
    return added;
}

// Bases are resolved late because static objects in different files have no fixed order, so a
// derived type may be added before its base. A baseType of void, or one that is not registered,
// ends the chain with null.
void TypeRegistry::Link() {
    Tables& t = tables();
    if (t.linked) return;
    for (TypeInfo& info : t.types) {
        auto it = t.byType.find(info.baseType);
        info.base = it == t.byType.end() ? nullptr : it->second;
    }
    t.linked = true;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
    Link();
    auto& m = tables().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    Link();
    auto& m = tables().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

// typeid on the reference gives the run-time type, so the result is the most derived type, or null
// if that exact type is not registered, even when a base is.
const TypeInfo* TypeRegistry::Of(const Component& c) { return Find(std::type_index(typeid(c))); }

std::string TypeRegistry::NameOf(const Component& c) {
    const TypeInfo* t = Of(c);
    // The fallback is the implementation's own spelling, possibly mangled, so it suits messages
    // and not a later Find.
    return t ? t->name : std::string(typeid(c).name());
}

const MethodInfo* TypeRegistry::FindMethod(const Component& c, const std::string& method) {
    const TypeInfo* t = Of(c);
    return t ? t->FindMethod(method) : nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::Components() {
    Link();
    std::vector<const TypeInfo*> out;
    for (const TypeInfo& t : tables().types)
        if (t.isComponent) out.push_back(&t);
    // types is in registration order, which depends on the order static initializers happen to run
    // in.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->name < b->name; });
    return out;
}

// ---- helpers for the serializers ------------------------------------------------------------

namespace detail {

// Shows scalars by value and containers only by kind, so an error names the wrong value without
// printing a whole subtree: 2.5 gives 2.5, a list of any length gives "a list".
std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return j.get<bool>() ? "true" : "false";
        case Json::value_t::string: return "\"" + j.get<std::string>() + "\"";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return j.dump();
    }
}

const TypeInfo& StructInfo(std::type_index type, const char* fallbackName) {
    if (const TypeInfo* t = TypeRegistry::Find(type)) return *t;
    // Stands in for types that are not registered. Having no fields, it makes ReadStruct refuse
    // each key and WriteStruct return an empty object.
    static TypeInfo empty;
    empty.name = fallbackName;
    return empty;
}

bool ReadStruct(const TypeInfo& t, void* self, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) return ctx.Fail("expected an object, got " + JsonKind(j));
    bool ok = true;
    const size_t mark = ctx.where.size();
    // Goes through the keys in the data, not the fields of the type, so that a misspelt key is
    // caught. It carries on after an error to report the others too.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = t.FindField(it.key());
        ctx.where.resize(mark);
        // The previous key is still on the path, hence the cut back to mark before each one:
        // "Pump.hose" becomes "Pump.hose.length", then "Pump.hose.width".
        ctx.where.append(".").append(it.key());
        if (!f) {
            ok = ctx.Fail("unknown field of " + t.name);
            continue;
        }
        ok = f->read(self, it.value(), ctx) && ok;
    }
    ctx.where.resize(mark);
    return ok;
}

Json WriteStruct(const TypeInfo& t, const void* self, WriteContext& ctx) {
    Json out = Json::object();
    std::vector<const TypeInfo*> chain;
    // Inserting at the front puts the root base first. If two types in the chain share a field
    // name, the derived one is written last and wins, as it does in FindField.
    for (const TypeInfo* c = &t; c; c = c->base) chain.insert(chain.begin(), c);
    for (const TypeInfo* c : chain)
        for (const FieldInfo& f : c->fields) out[f.name] = f.write(self, ctx);
    return out;
}

// Copies registered fields only; other members of dst keep their values.
void CopyStruct(const TypeInfo& t, void* dst, const void* src, CloneContext& ctx) {
    for (const TypeInfo* c = &t; c; c = c->base)
        for (const FieldInfo& f : c->fields) f.copy(dst, src, ctx);
}

// The size test comes first so that the loop cannot write past out[n - 1]. A non-number further on
// fails after earlier entries were written, so callers read into a local array. With n = 4 and
// minN = 3, [1, 0.5, 0] leaves out[3] as it was.
bool ReadFloats(float* out, size_t n, size_t minN, const Json& j, ReadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() < minN || j.size() > n)
        return ctx.Fail(std::string("expected ") + what + ", got " + JsonKind(j));
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return ctx.Fail(std::string("expected ") + what + ", got " + j.dump());
        out[i] = j[i].get<float>();
    }
    return true;
}

Json WriteFloats(const float* in, size_t n) {
    Json a = Json::array();
    for (size_t i = 0; i < n; ++i) a.push_back(in[i]);
    return a;
}

}  // namespace detail

bool Serializer<Color>::Read(Color& v, const Json& j, ReadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha is preset to 1, so the seven-character form gives an opaque colour.
            float c[4] = {0, 0, 0, 1};
            bool ok = true;
            // i counts digits after the # in steps of two, so i / 2 is the channel. In "#FF8000",
            // i = 2 reads '8' and '0' at positions 3 and 4, and 8 * 16 + 0 = 128 gives c[1] =
            // 0.502. The last round, i = 4, ends at s[6].
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = hex(s[i + 1]), lo = hex(s[i + 2]);
                if (hi < 0 || lo < 0) ok = false;
                else c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                v = Color(c[0], c[1], c[2], c[3]);
                return true;
            }
        }
        return ctx.Fail("expected a colour \"#RRGGBB\", got " + detail::JsonKind(j));
    }
    float c[4] = {0, 0, 0, 1};
    if (!detail::ReadFloats(c, 4, 3, j, ctx, "a colour [r, g, b(, a)]")) return false;
    v = Color(c[0], c[1], c[2], c[3]);
    return true;
}

// ---- persistent calls ------------------------------------------------------------------------

namespace detail {

// This entry is not in the registry, so MethodInfo::Call would not find it. Use its call member
// directly, with a GameObject pointer as self. Null means the name is not callable on a
// GameObject.
const MethodInfo* FindGameObjectMethod(const std::string& name) {
    static const MethodInfo setActive{"SetActive", MethodArg::Bool, [](void* self, const MethodValue& v) {
                                          static_cast<GameObject*>(self)->SetActive(v.b);
                                      }};
    return name == setActive.name ? &setActive : nullptr;
}

namespace {
// call.argKind must already be set from the method found. arg is null if the key is missing, which
// only None and Object accept.
bool ReadArg(PersistentCall& call, const Json* arg, ReadContext& ctx) {
    auto need = [&](bool ok, const char* what) {
        return ok ? true : ctx.Fail(std::string("method '") + call.method + "' takes " + what);
    };
    switch (call.argKind) {
        // Even an explicit null is refused here, since the key itself must be absent.
        case MethodArg::None: return need(!arg, "no argument");
        case MethodArg::Bool: if (!need(arg && arg->is_boolean(), "true or false")) return false; call.arg.b = arg->get<bool>(); return true;
        case MethodArg::Int: if (!need(arg && arg->is_number_integer(), "a whole number")) return false; call.arg.i = arg->get<int>(); return true;
        case MethodArg::Float: if (!need(arg && arg->is_number(), "a number")) return false; call.arg.f = arg->get<float>(); return true;
        case MethodArg::String: if (!need(arg && arg->is_string(), "a text")) return false; call.arg.s = arg->get<std::string>(); return true;
        case MethodArg::Object: {
            // Leaves obj empty, so the method will be called with a null GameObject pointer.
            if (!arg || arg->is_null()) return true;
            return Serializer<Ref<GameObject>>::Read(call.arg.obj, *arg, ctx);
        }
    }
    return false;
}
}  // namespace

// Checks target, component, method and argument while loading, because Invoke passes over names it
// cannot find without a message. A bad entry is skipped and the rest are still checked, but out is
// replaced only if the whole list passed.
bool ReadPersistentCalls(std::vector<PersistentCall>& out, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a list of calls, got " + JsonKind(j));
    std::vector<PersistentCall> calls;
    const std::string where = ctx.where;
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
        ctx.where = where + "[" + std::to_string(i) + "]";
        const Json& e = j[i];
        if (!e.is_object() || !e.contains("target") || !e.contains("method") || !e["method"].is_string()) {
            ok = ctx.Fail("expected {\"target\", \"component\", \"method\"[, \"arg\"]}");
            continue;
        }
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "component" && it.key() != "method" && it.key() != "arg")
                ok = ctx.Fail("unknown key '" + it.key() + "'");
        PersistentCall call;
        if (!Serializer<Ref<GameObject>>::Read(call.target, e["target"], ctx) || !call.target) {
            ok = false;
            continue;
        }
        call.component = e.value("component", std::string("GameObject"));
        call.method = e["method"].get<std::string>();
        const MethodInfo* m = nullptr;
        if (call.component == "GameObject") {
            m = FindGameObjectMethod(call.method);
        } else {
            const TypeInfo* t = TypeRegistry::Find(call.component);
            if (!t || !t->isComponent) {
                ok = ctx.Fail("unknown component '" + call.component + "'");
                continue;
            }
            // Follows the bases of each component, so naming a base type matches a component of a
            // derived type, as in Invoke.
            bool has = false;
            for (auto& c : call.target->components())
                for (const TypeInfo* ct = TypeRegistry::Of(*c); ct && !has; ct = ct->base) has = ct == t;
            if (!has) {
                ok = ctx.Fail("'" + call.target->name() + "' has no " + call.component);
                continue;
            }
            // Searches from the named type upwards, so a method registered only by the component's
            // derived type is not found through the base's name.
            m = t->FindMethod(call.method);
        }
        if (!m) {
            ok = ctx.Fail("unknown method '" + call.method + "' of " + call.component);
            continue;
        }
        call.argKind = m->arg;
        const Json* arg = e.contains("arg") ? &e["arg"] : nullptr;
        if (!ReadArg(call, arg, ctx)) {
            ok = false;
            continue;
        }
        calls.push_back(std::move(call));
    }
    ctx.where = where;
    if (ok) out = std::move(calls);
    return ok;
}

Json WritePersistentCalls(const std::vector<PersistentCall>& calls, WriteContext& ctx) {
    Json a = Json::array();
    for (const PersistentCall& c : calls) {
        Json e = Json::object();
        e["target"] = Serializer<Ref<GameObject>>::Write(c.target, ctx);
        e["component"] = c.component;
        e["method"] = c.method;
        // argKind decides which member of arg is written. None adds no key, because ReadArg
        // refuses an argument there.
        switch (c.argKind) {
            case MethodArg::Bool: e["arg"] = c.arg.b; break;
            case MethodArg::Int: e["arg"] = c.arg.i; break;
            case MethodArg::Float: e["arg"] = c.arg.f; break;
            case MethodArg::String: e["arg"] = c.arg.s; break;
            case MethodArg::Object: e["arg"] = Serializer<Ref<GameObject>>::Write(c.arg.obj, ctx); break;
            case MethodArg::None: break;
        }
        a.push_back(std::move(e));
    }
    return a;
}

void CopyPersistentCalls(std::vector<PersistentCall>& d, const std::vector<PersistentCall>& s, CloneContext& ctx) {
    // The assignment brings over names and arguments and sets the size; the loop then redirects
    // both references, which would otherwise still point into the source hierarchy.
    d = s;
    for (size_t i = 0; i < s.size(); ++i) {
        Serializer<Ref<GameObject>>::Copy(d[i].target, s[i].target, ctx);
        Serializer<Ref<GameObject>>::Copy(d[i].arg.obj, s[i].arg.obj, ctx);
    }
}

}  // namespace detail

void PersistentCall::Invoke() const {
    GameObject* go = target.get();
    if (!go) return;
    if (component == "GameObject") {
        if (const MethodInfo* m = detail::FindGameObjectMethod(method)) m->call(go, arg);
        return;
    }
    // Null for an unknown name. t is not null inside the inner loop, so nothing matches and the
    // call ends without effect.
    const TypeInfo* want = TypeRegistry::Find(component);
    for (auto& c : go->components()) {
        // Passing over a destroyed component lets a live one of the same type further on take the
        // call.
        if (c->IsDestroyed()) continue;
        for (const TypeInfo* t = TypeRegistry::Of(*c); t; t = t->base) {
            if (t != want) continue;
            if (const MethodInfo* m = want->FindMethod(method)) m->Call(*c, arg);
            // Only the first match is called. Leaving at once also avoids walking on through a
            // component list that the method may have changed.
            return;
        }
    }
}

}  // namespace engine
