/*
 * Builds GameObject trees from scene and prefab JSON in two passes. The Loader first creates
 * objects and components and queues the component fields, then applies the queue once the whole
 * tree stands, so a reference can name an object that comes later in the file. Parsed prefab files
 * are shared through the open Shelf for the length of one check or load, while templates that
 * fields refer to are cached for the current World. Any error frees the roots built so far. Loaded
 * roots sleep until Activate takes them out of limbo.
 */
#include "platform/scene/SceneFile.h"

#include <deque>
#include <filesystem>
#include <map>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include "platform/core/FileRead.h"
#include "platform/core/Quoted.h"
#include "platform/core/World.h"
#include "platform/reflect/JsonParse.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Assets.h"

namespace engine {

namespace {

// The text of a prefab file; a missing file is reported by name, anything else by its path.
bool ReadPrefabFile(const std::string& name, const std::string& path, std::string& text, std::string& error) {
    if (ReadRegularFile(path, text, error)) return true;
    // The error_code form does not throw. A path that cannot be examined also counts as not there.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) error = "prefab '" + Quoted(name) + "' not found";
    return false;
}

bool ParseFile(const std::string& text, const std::string& file, Json& out, std::string& error) {
    std::string problem;
    if (ParseJson(text, out, problem)) return true;
    error = Quoted(file + ": " + problem);
    return false;
}

// Prefab trees read during one check or load, shared by every loader in it (the templates it
// builds too), so a file placed many times is read and parsed once. Each outermost check or
// load has its own and frees it at the end: an edited file is read again by the next one.
struct Shelf {
    static inline Shelf* open = nullptr;
    // Callers keep pointers to these trees while nested prefabs add more; unordered_map leaves its
    // elements in place when it grows, so the pointers hold until the shelf is deleted.
    std::unordered_map<std::string, Json> trees;  // by file path
    ~Shelf() {
        for (auto& [path, tree] : trees) ReleaseJson(tree);
    }
};

// Unread and Unparsed are kept apart because they are reported differently: an unread file is
// blamed on the object that asked for it, while a parse error already begins with the prefab's own
// file name.
enum class Shelved { Tree, Unread, Unparsed };

// The tree of prefab `name` at `path` from the open shelf, read and parsed on first use.
// Failures are not kept: each asks again and gets the same words.
Shelved ShelvedPrefab(const std::string& name, const std::string& path, const Json*& tree, std::string& error) {
    // Needs an open shelf, so each entry point that can reach this holds a PrefabReading first.
    Shelf& shelf = *Shelf::open;
    if (auto it = shelf.trees.find(path); it != shelf.trees.end()) {
        tree = &it->second;
        return Shelved::Tree;
    }
    std::string text;
    if (!ReadPrefabFile(name, path, text, error)) return Shelved::Unread;
    Json doc;
    if (!ParseFile(text, "prefabs/" + name + ".json", doc, error)) return Shelved::Unparsed;
    tree = &shelf.trees.emplace(path, std::move(doc)).first->second;
    return Shelved::Tree;
}

// Where the object paths in a set of fields start from: a prefab's root for fields written inside
// that prefab, or the roots of the whole file.
struct Scope {
    GameObject* root = nullptr;  // null: the file's roots
};

// One component's fields, waiting for the tree to be complete. `fields` points into the parsed
// document, which must stay alive until ApplyFields has run. For an override, `type` is the type
// named in the file, which may be a base of the component's own.
struct PendingFields {
    Component* component;
    const TypeInfo* type;
    const Json* fields;
    Scope scope;
    std::string where;  // "file: object path: Type"
    const char* nameKey = "";  // the key that named the component, not a field
};

// Serves one document: call LoadScene or LoadPrefab once, then take `roots` and `errors`. The
// Loader does not free roots after a success; that is up to the caller.
class Loader {
public:
    Loader(std::string file, Scene* scene) : file_(std::move(file)), scene_(scene) {}

    std::vector<GameObject*> roots;
    std::vector<std::string> errors;

    bool LoadScene(const Json& doc) {
        // Wrong top-level keys are recorded without stopping, so one run reports as many problems
        // as it can. The two early returns come before anything is built, so there is nothing to
        // free.
        if (!doc.is_object()) return Fail(file_, "expected an object with \"objects\"");
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "objects") Fail(file_ + ": " + it.key(), "unknown key");
        if (!doc.contains("objects") || !doc["objects"].is_array()) return Fail(file_ + ": objects", "expected a list of objects");
        for (const Json& node : doc["objects"]) Build(node, nullptr, Scope{}, "");
        return Finish();
    }

    bool LoadPrefab(const Json& doc) {
        // The final true makes the prefab's root the start of the paths in its own components,
        // just as when the prefab is placed in a scene.
        Build(doc, nullptr, Scope{}, "", true);
        return Finish();
    }

private:
    bool Fail(const std::string& where, const std::string& problem) {
        errors.push_back(Quoted(where + ": " + problem));
        return false;
    }

    std::string Where(const std::string& path) const { return file_ + ": " + (path.empty() ? "(root)" : path); }

    // Finds the object a path names, or null. Without a scope root the first segment picks the
    // file's roots by name and the rest is searched below them: "Car/Body/Wheel" looks for
    // "Body/Wheel" under each root called "Car" and takes the first that has it, so roots may
    // share a name.
    GameObject* Resolve(const Scope& scope, const std::string& path) const {
        if (scope.root) {
            if (path == ".") return &scope.root->transform().gameObject();
            Transform* t = scope.root->transform().Find(path);
            return t ? &t->gameObject() : nullptr;
        }
        size_t slash = path.find('/');
        auto named = RootsNamed(path.substr(0, slash));
        if (!named) return nullptr;
        for (GameObject* r : *named) {
            if (slash == std::string::npos) return r;
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
        return nullptr;
    }

    // Roots by name, in file order; a scene of many roots with references stays linear.
    const std::vector<GameObject*>* RootsNamed(const std::string& name) const {
        // The index is rebuilt when the number of roots has changed, and would miss a mere
        // renaming. That is enough because paths are resolved in the field pass, after all roots
        // have been built and named.
        if (indexed_ != roots.size()) {
            rootsByName_.clear();
            for (GameObject* r : roots) rootsByName_[r->name()].push_back(r);
            indexed_ = roots.size();
        }
        auto it = rootsByName_.find(name);
        return it == rootsByName_.end() ? nullptr : &it->second;
    }

    // Reads made with this context report straight into the Loader's `errors`, which is what makes
    // Finish fail. Object paths resolve inside `scope`, captured by value; prefab names go to
    // PrefabAsset, which builds the template with a Loader of its own.
    ReadContext Context(const Scope& scope, const std::string& where) {
        ReadContext ctx;
        ctx.errors = &errors;
        ctx.where = where;
        ctx.resolvePath = [this, scope](const std::string& p) { return Resolve(scope, p); };
        ctx.resolvePrefab = [](const std::string& name, std::string& error) { return SceneFile::PrefabAsset(name, error); };
        return ctx;
    }

    GameObject* Create(const std::string& name, Transform* parent) {
        World& w = World::current();
        GameObject* go = w.CreateGameObject(name, scene_, true);
        if (parent) go->transform().SetParent(parent, false);
        else roots.push_back(go);
        return go;
    }

    // The keys an object may have (the commonest first), found in one pass over its members.
    enum Key { kName, kComponents, kPosition, kChildren, kRotation, kScale, kPrefab, kActive, kTag, kLayer, kOverrides, kKeyCount };
    struct Keys {
        const Json* at[kKeyCount] = {};
        bool unknown = false;  // a member that is none of them
    };

    static int KeyOf(const std::string& key) {
        // Must keep the order of Key, since the index found is used as the enum value: "position"
        // is at 2, which is kPosition.
        static constexpr std::string_view names[kKeyCount] = {"name", "components", "position", "children", "rotation", "scale",
                                                              "prefab", "active", "tag", "layer", "overrides"};
        for (int i = 0; i < kKeyCount; ++i)
            if (key == names[i]) return i;
        return -1;
    }

    // `node` must be an object and must outlive the result, which points at its values.
    static Keys SortKeys(const Json& node) {
        Keys k;
        for (const auto& [key, value] : node.get_ref<const Json::object_t&>()) {
            const int i = KeyOf(key);
            if (i < 0) k.unknown = true;
            else k.at[i] = &value;
        }
        return k;
    }

    // Reports, in member order, every key that is unknown or not allowed here.
    void FailUnknownKeys(const Json& node, const Keys& k, Key notHere, const std::string& path) {
        // `notHere` is a known key that does not fit this kind of object: "overrides" on a plain
        // one, "components" on a prefab instance. The usual object has neither fault and skips the
        // second pass.
        if (!k.unknown && !k.at[notHere]) return;
        for (const auto& [key, value] : node.get_ref<const Json::object_t&>()) {
            const int i = KeyOf(key);
            if (i < 0 || i == notHere) Fail(Where(path) + ": " + key, "unknown key");
        }
    }

    // Object header keys shared by plain objects and prefab instances.
    void ApplyHeader(GameObject* go, const Keys& k, const std::string& path, const Scope& outer) {
        // Most objects have few header keys; the location is written only for those there.
        ReadContext ctx;
        size_t base = 0;
        // The first key present builds the context; later ones cut `where` back to `base` and add
        // their own name, so ": tag" gives way to ": layer". There is one shared context, and the
        // range check on the layer relies on it still naming that key.
        auto at = [&](const char* key) -> ReadContext& {
            if (!ctx.errors) {
                ctx = Context(outer, Where(path));
                base = ctx.where.size();
            }
            ctx.where.resize(base);
            ctx.where.append(": ").append(key);
            return ctx;
        };
        if (k.at[kTag]) Serializer<ETag>::Read(go->tag, *k.at[kTag], at("tag"));
        if (k.at[kLayer]) {
            int layer = 0;
            if (Serializer<int>::Read(layer, *k.at[kLayer], at("layer"))) {
                if (layer < 0 || layer > 31) ctx.Fail("layer must be 0..31");
                else go->layer = layer;
            }
        }
        if (k.at[kActive]) {
            bool active = true;
            if (Serializer<bool>::Read(active, *k.at[kActive], at("active"))) go->SetActive(active);
        }
        Transform& t = go->transform();
        Vector3 v;
        Quaternion q;
        if (k.at[kPosition] && Serializer<Vector3>::Read(v, *k.at[kPosition], at("position"))) t.SetLocalPosition(v);
        if (k.at[kRotation] && Serializer<Quaternion>::Read(q, *k.at[kRotation], at("rotation"))) t.SetLocalRotation(q);
        if (k.at[kScale] && Serializer<Vector3>::Read(v, *k.at[kScale], at("scale"))) t.SetLocalScale(v);
    }

    // Missing children are fine. A bad child is reported and its siblings are still built, so
    // their errors show up in the same run.
    void BuildChildren(const Json* kids, GameObject* go, const Scope& scope, const std::string& path) {
        if (!kids) return;
        if (!kids->is_array()) {
            Fail(Where(path) + ": children", "expected a list of objects");
            return;
        }
        for (const Json& k : *kids) Build(k, &go->transform(), scope, path);
    }

    static std::string ChildPath(const std::string& parentPath, const std::string& name) {
        return parentPath.empty() ? name : parentPath + "/" + name;
    }

    // Every object passes through here, so the depth is counted in one place. An instance uses two
    // levels, one for itself and one for its prefab's root. A null result means an error has
    // already been recorded.
    GameObject* Build(const Json& node, Transform* parent, const Scope& scope, const std::string& parentPath,
                      bool newScope = false) {
        // Each level costs stack and a longer path; real scenes stay within a dozen.
        if (objectDepth_ >= ObjectDepthLimit) {
            Fail(Where(parentPath), "objects nest deeper than " + std::to_string(ObjectDepthLimit) + " levels");
            return nullptr;
        }
        ++objectDepth_;
        GameObject* go = BuildObject(node, parent, scope, parentPath, newScope);
        --objectDepth_;
        return go;
    }

    GameObject* BuildObject(const Json& node, Transform* parent, const Scope& scope, const std::string& parentPath,
                            bool newScope) {
        if (!node.is_object()) {
            Fail(Where(parentPath), "expected an object, got " + detail::JsonKind(node));
            return nullptr;
        }
        const Keys k = SortKeys(node);
        if (k.at[kPrefab]) return BuildInstance(node, k, parent, scope, parentPath);

        const Json* nameValue = k.at[kName];
        // A missing name becomes "GameObject". A name of the wrong kind gets the same stand-by, so
        // that building can go on and find further errors.
        std::string name = nameValue && nameValue->is_string() ? nameValue->get<std::string>() : "GameObject";
        std::string path = ChildPath(parentPath, name);
        if (nameValue && !nameValue->is_string()) Fail(Where(path) + ": name", "expected a text");
        // A slash separates the segments of object paths, so an object with one in its name could
        // not be reached by a path.
        if (name.find('/') != std::string::npos) Fail(Where(path) + ": name", "must not contain '/'");
        FailUnknownKeys(node, k, kOverrides, path);

        GameObject* go = Create(name, parent);
        // Components and children of a prefab's root look up paths from that root, so two
        // instances of one prefab each find their own parts. The header is still read in the outer
        // scope.
        Scope inner = newScope ? Scope{go} : scope;
        ApplyHeader(go, k, path, scope);
        if (const Json* comps = k.at[kComponents]) {
            if (!comps->is_array()) Fail(Where(path) + ": components", "expected a list");
            else
                for (size_t i = 0; i < comps->size(); ++i) AddComponent(go, (*comps)[i], inner, path, i);
        }
        BuildChildren(k.at[kChildren], go, inner, path);
        return go;
    }

    // Creates the component at once but only queues its fields, because they may refer to objects
    // not built yet. Components that fail a check are reported and left out.
    void AddComponent(GameObject* go, const Json& c, const Scope& scope, const std::string& path, size_t index) {
        auto where = [&] { return Where(path) + ": components[" + std::to_string(index) + "]"; };
        // A component whose own field is called "type" names itself with "component" instead.
        const char* nameKey = c.is_object() && c.contains("component") ? "component" : "type";
        if (!c.is_object() || !c.contains(nameKey) || !c[nameKey].is_string()) {
            Fail(where(), "expected {\"type\": name, fields...}");
            return;
        }
        const std::string& typeName = c[nameKey].get_ref<const std::string&>();
        const TypeInfo* type = TypeRegistry::Find(typeName);
        if (!type || !type->isComponent) {
            Fail(where(), "unknown component '" + typeName + "'");
            return;
        }
        if (!type->create) {
            Fail(where(), "component '" + typeName + "' cannot be created from level data");
            return;
        }
        Component* comp = go->AddComponent(*type);
        pending_.push_back({comp, type, &c, scope, Where(path) + ": " + typeName, nameKey});
    }

    GameObject* BuildInstance(const Json& node, const Keys& k, Transform* parent, const Scope& scope,
                              const std::string& parentPath) {
        const Json& p = *k.at[kPrefab];
        std::string fallback = p.is_string() ? p.get<std::string>() : "prefab";
        const Json* nameValue = k.at[kName];
        // Without a name the instance takes the last segment of the prefab's: for "vehicles/Car"
        // the slash is at 8 and the name starts at 9, "Car". With no slash, npos + 1 wraps to 0
        // and the whole name is kept.
        std::string name = nameValue && nameValue->is_string() ? nameValue->get<std::string>()
                                                               : fallback.substr(fallback.rfind('/') + 1);
        std::string path = ChildPath(parentPath, name);
        if (!p.is_string()) {
            Fail(Where(path) + ": prefab", "expected a prefab name");
            return nullptr;
        }
        FailUnknownKeys(node, k, kComponents, path);

        const Json* doc = PrefabJson(p.get_ref<const std::string&>(), path);
        if (!doc) return nullptr;
        // Sixteen prefabs may nest and the seventeenth is refused, which ends a prefab that places
        // itself. The count is put back before returning so that later siblings start from the
        // right depth.
        if (++depth_ > 16) {
            --depth_;
            Fail(Where(path) + ": prefab", "prefabs nest too deep (a prefab that contains itself?)");
            return nullptr;
        }
        // The prefab is built under its own root name, and the instance's name is set afterwards.
        // Errors from inside the prefab therefore show the name written in its file.
        GameObject* go = Build(*doc, parent, scope, parentPath, true);
        --depth_;
        if (!go) return nullptr;
        go->SetName(name);
        // The prefab's own header was applied while it was built. This second one changes just the
        // keys the instance has: its position replaces the prefab's and is not added to it.
        ApplyHeader(go, k, path, scope);
        // Queued behind the prefab's own fields and applied in that order, so the override wins,
        // and with nested prefabs the outermost one has the last word. It runs before the
        // instance's extra children are built, so those cannot be its targets.
        if (k.at[kOverrides]) ApplyOverrides(go, *k.at[kOverrides], scope, path);
        BuildChildren(k.at[kChildren], go, scope, path);
        return go;
    }

    void ApplyOverrides(GameObject* instance, const Json& ov, const Scope& scope, const std::string& path) {
        std::string where = Where(path) + ": overrides";
        if (!ov.is_object()) {
            Fail(where, "expected {\"path\": {\"Type\": {fields}}}");
            return;
        }
        for (auto it = ov.begin(); it != ov.end(); ++it) {
            GameObject* target = instance;
            // An empty key or "." means the instance's root; other keys are paths below it.
            if (!it.key().empty() && it.key() != ".") {
                Transform* t = instance->transform().Find(it.key());
                if (!t) {
                    Fail(where + "." + it.key(), "no such object in the prefab");
                    continue;
                }
                target = &t->gameObject();
            }
            if (!it.value().is_object()) {
                Fail(where + "." + it.key(), "expected {\"Type\": {fields}}");
                continue;
            }
            std::string targetPath = target == instance ? path : ChildPath(path, it.key());
            for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
                const TypeInfo* type = TypeRegistry::Find(ct.key());
                Component* comp = nullptr;
                // Takes the first component whose type is the named one or derives from it, so
                // "Renderer" also matches a component of a derived type. When several match, the
                // later ones cannot be reached.
                if (type)
                    for (auto& c : target->components())
                        for (const TypeInfo* t = TypeRegistry::Of(*c); t && !comp; t = t->base)
                            if (t == type) comp = c.get();
                if (!comp) {
                    Fail(where + "." + it.key(), "no component '" + ct.key() + "' to override");
                    continue;
                }
                if (!ct.value().is_object()) {
                    Fail(where + "." + it.key() + "." + ct.key(), "expected an object of fields");
                    continue;
                }
                // Uses the outer scope: object paths in an override are looked up from the file
                // that places the instance, not inside the prefab. The empty name key means that
                // no entry is skipped, so a field called "type" can be overridden.
                pending_.push_back({comp, type, &ct.value(), scope, Where(targetPath) + ": " + ct.key(), ""});
            }
        }
    }

    // `objectPath` names the instance in reports.
    const Json* PrefabJson(const std::string& name, const std::string& objectPath) {
        std::string path, error;
        if (!Assets::PrefabPath(name, path, error)) {
            Fail(Where(objectPath) + ": prefab", error);
            return nullptr;
        }
        const Json* tree = nullptr;
        switch (ShelvedPrefab(name, path, tree, error)) {
            case Shelved::Tree: return tree;
            case Shelved::Unread: Fail(Where(objectPath) + ": prefab", error); return nullptr;
            // The text already starts with the prefab's file name, so no object location is put in
            // front.
            case Shelved::Unparsed: errors.push_back(Quoted(error)); return nullptr;
        }
        return nullptr;
    }

    // Goes on after a bad field to collect all errors. Reading a field may build templates, but
    // these have Loaders of their own, so `pending_` does not change during the loop.
    bool ApplyFields() {
        for (const PendingFields& p : pending_) {
            ReadContext ctx = Context(p.scope, p.where);
            void* self = p.type->cast(p.component);
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                const std::string& key = it.key();
                if (key == p.nameKey) continue;
                // Rewritten in place: the buffer grows once and is reused for every field.
                ctx.where.resize(p.where.size());
                ctx.where.append(".").append(key);
                // Handled before the field lookup, so a registered field with this name would not
                // be reached.
                if (key == "enabled") {
                    bool on = true;
                    auto* b = dynamic_cast<Behaviour*>(p.component);
                    if (!b) ctx.Fail("this component has no enabled switch");
                    else if (Serializer<bool>::Read(on, it.value(), ctx)) b->SetEnabled(on);
                    continue;
                }
                const TypeInfo* owner = nullptr;
                const FieldInfo* f = p.type->FindField(key, &owner);
                if (!f) {
                    ctx.Fail("unknown field");
                    continue;
                }
                // The reader takes a plain void*, so it needs a pointer to the very type that
                // declares the field. A base part may lie at another address than the whole
                // component, hence the cast by the owner.
                f->read(owner == p.type ? self : owner->cast(p.component), it.value(), ctx);
            }
        }
        return errors.empty();
    }

    bool Finish() {
        // Fields wait for an error-free tree; otherwise references to objects that failed to build
        // would add misleading errors. Bad fields still fail the load, and `roots` is then left
        // empty.
        if (errors.empty()) ApplyFields();
        if (!errors.empty()) {
            World::current().FreeImmediately(roots);
            roots.clear();
            return false;
        }
        return true;
    }

    std::string file_;
    Scene* scene_;
    static constexpr int ObjectDepthLimit = 128;
    int depth_ = 0;
    int objectDepth_ = 0;
    mutable std::unordered_map<std::string, std::vector<GameObject*>> rootsByName_;
    mutable size_t indexed_ = 0;
    std::vector<PendingFields> pending_;
};

// Templates of one World. `assets` holds the finished roots by prefab name, `failures` the error
// text of those that could not be loaded, and `loading` the names being built right now, outermost
// first.
struct PrefabCache {
    uint64_t world = 0;
    std::unique_ptr<Scene> scene;
    std::map<std::string, GameObject*> assets;
    std::map<std::string, std::string> failures;
    std::vector<std::string> loading;
};

PrefabCache& Cache() {
    static PrefabCache c;
    uint64_t serial = World::instance() ? World::instance()->serial() : 0;
    // The cached roots belong to the World they were built in, so a new serial drops the pointers
    // without freeing the objects.
    if (c.world != serial) {
        c.world = serial;
        c.assets.clear();
        c.failures.clear();
        c.loading.clear();
        c.scene = std::make_unique<Scene>();
        c.scene->name = "(prefabs)";
    }
    return c;
}

}  // namespace

// The outermost reading opens the shelf and owns it. Nested ones find it open and leave it alone,
// both here and in the destructor, so pointers to its trees last as long as the outermost reading.
SceneFile::PrefabReading::PrefabReading() {
    if (Shelf::open) return;
    Shelf::open = new Shelf;
    owner_ = true;
}

SceneFile::PrefabReading::~PrefabReading() {
    if (!owner_) return;
    delete Shelf::open;
    Shelf::open = nullptr;
}

namespace {

// Checks by really building the tree in the current World, then frees it without waking it.
// `inspect` sees the objects only if all went well and must not keep pointers to them. After a
// failure the roots are already gone and the list is empty.
bool CheckTree(const Json& doc, const std::string& displayName, bool isPrefab, std::vector<std::string>& errors,
               const std::function<void(const std::vector<GameObject*>&)>& inspect) {
    Scene scratch;
    Loader loader(displayName, &scratch);
    bool ok = isPrefab ? loader.LoadPrefab(doc) : loader.LoadScene(doc);
    errors.insert(errors.end(), loader.errors.begin(), loader.errors.end());
    if (ok && inspect) inspect(loader.roots);
    World::current().FreeImmediately(loader.roots);
    return ok;
}

}  // namespace

bool SceneFile::Check(const std::string& path, const std::string& displayName, bool isPrefab,
                      std::vector<std::string>& errors,
                      const std::function<void(const std::vector<GameObject*>&)>& inspect) {
    // Opened first because the lookup below uses the shelf directly. It matches by path, so `path`
    // has to be spelled the way Assets::PrefabPath builds it.
    PrefabReading reading;
    // A prefab that an earlier file of the same check placed is already read.
    if (isPrefab)
        if (auto it = Shelf::open->trees.find(path); it != Shelf::open->trees.end())
            return CheckTree(it->second, displayName, true, errors, inspect);
    std::string text, error;
    if (!ReadRegularFile(path, text, error)) {
        errors.push_back(Quoted(displayName + ": " + error));
        return false;
    }
    return CheckText(text, displayName, isPrefab, errors, inspect);
}

bool SceneFile::CheckText(const std::string& text, const std::string& displayName, bool isPrefab,
                          std::vector<std::string>& errors,
                          const std::function<void(const std::vector<GameObject*>&)>& inspect) {
    PrefabReading reading;
    std::string error;
    Json doc;
    if (!ParseFile(text, displayName, doc, error)) {
        errors.push_back(error);
        return false;
    }
    const bool ok = CheckTree(doc, displayName, isPrefab, errors, inspect);
    ReleaseJson(doc);
    return ok;
}

// Searches the current World's templates by their root. Any other object, including an instance
// placed in a scene, gives an empty name.
std::string SceneFile::PrefabNameOf(const GameObject* root) {
    for (const auto& [name, go] : Cache().assets)
        if (go == root) return name;
    return {};
}

// Errors are added to the list, while `roots` is replaced: it comes back empty if building fails
// and untouched if the text does not parse. The objects are not awake yet; Activate does that.
bool SceneFile::LoadText(const std::string& text, const std::string& displayName, Scene* scene,
                         std::vector<GameObject*>& roots, std::vector<std::string>& errors) {
    PrefabReading reading;
    Json doc;
    std::string error;
    if (!ParseFile(text, displayName, doc, error)) {
        errors.push_back(error);
        return false;
    }
    Loader loader(displayName, scene);
    bool ok = loader.LoadScene(doc);
    // The queued fields point into `doc`, so it can be released only once LoadScene has applied
    // them.
    ReleaseJson(doc);
    roots = loader.roots;
    errors.insert(errors.end(), loader.errors.begin(), loader.errors.end());
    return ok;
}

bool SceneFile::Load(const std::string& path, const std::string& displayName, Scene* scene,
                     std::vector<GameObject*>& roots, std::vector<std::string>& errors) {
    std::string text, error;
    if (!ReadRegularFile(path, text, error)) {
        errors.push_back(Quoted(displayName + ": " + error));
        return false;
    }
    return LoadText(text, displayName, scene, roots, errors);
}

void SceneFile::Activate(std::span<GameObject* const> roots) {
    // Leave limbo first so that objects refer to each other as part of a live scene, then wake
    // them in order.
    for (GameObject* r : roots) r->limbo_ = false;
    ++World::hierarchyChanges;
    // Waking one root may destroy a later one, so each is checked just before its turn.
    for (GameObject* r : roots)
        if (!r->IsDestroyed()) r->RefreshActive();
}

// Returns the one shared template for a prefab name, building it on first use. It is not
// activated. A failed read or build is remembered with its text, so later references get the same
// answer without touching the file until the World changes.
GameObject* SceneFile::PrefabAsset(const std::string& name, std::string& error) {
    PrefabCache& c = Cache();
    if (auto it = c.assets.find(name); it != c.assets.end()) return it->second;
    if (auto it = c.failures.find(name); it != c.failures.end()) {
        error = it->second;
        return nullptr;
    }
    // Catches templates that refer to each other in a ring: if A names B and B names A, `loading`
    // holds both when A is asked for again. Prefabs placed inside themselves are stopped by the
    // Loader's depth count instead.
    if (std::find(c.loading.begin(), c.loading.end(), name) != c.loading.end()) {
        error = "prefab '" + name + "' refers to itself as a template";
        return nullptr;
    }
    std::string path;
    if (!Assets::PrefabPath(name, path, error)) return nullptr;
    std::string display = "prefabs/" + name + ".json";
    // Keeps the shelf, and with it `doc`, alive until the template is finished, even when no outer
    // load has opened one.
    PrefabReading reading;
    const Json* doc = nullptr;
    if (ShelvedPrefab(name, path, doc, error) != Shelved::Tree) {
        c.failures[name] = error;
        return nullptr;
    }
    c.loading.push_back(name);
    Loader loader(display, c.scene.get());
    bool ok = loader.LoadPrefab(*doc);
    c.loading.pop_back();
    if (!ok) {
        error = loader.errors.empty() ? display + ": cannot load" : loader.errors.front();
        c.failures[name] = error;
        return nullptr;
    }
    // A prefab document describes a single object, so a successful load leaves exactly one root.
    GameObject* root = loader.roots.front();
    c.assets[name] = root;
    return root;
}

}  // namespace engine
