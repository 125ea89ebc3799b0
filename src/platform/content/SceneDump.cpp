/*
 * Turns the current World into one JSON document. Write opens the file and streams out what
 * Capture builds; Capture runs DumpObject on each object, which calls Fields for each component it
 * keeps. A single WriteContext goes through all of them and carries Describe, so the field writers
 * have one way to render references. Floats are shortened once, over the finished document.
 */
#include "platform/content/SceneDump.h"

#include <fstream>

#include "platform/content/JsonFloats.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneFile.h"

namespace engine {

namespace {

// Reflected fields of `c`, the base type's first.
Json Fields(Component& c, const TypeInfo& type, WriteContext& ctx) {
    // Inserting at the front turns the walk from derived to base around. If both declare the same
    // field name, the derived type's value is written last and stays.
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t; t = t->base) chain.insert(chain.begin(), t);
    Json out = Json::object();
    for (const TypeInfo* t : chain) {
        if (!t->cast) continue;
        // The field writers take an untyped pointer, so it must point at the part of the object
        // that `t` describes, not just at the Component.
        void* self = t->cast(&c);
        for (const FieldInfo& f : t->fields) out[f.name] = f.write(self, ctx);
    }
    return out;
}

Json DumpObject(GameObject& go, WriteContext& ctx) {
    Json o = Json::object();
    Transform& t = go.transform();
    o["path"] = t.GetPath();
    o["scene"] = go.scene() ? go.scene()->name : "";
    o["activeSelf"] = go.activeSelf();
    o["activeInHierarchy"] = go.activeInHierarchy();
    o["tag"] = Serializer<ETag>::Write(go.tag, ctx);
    o["layer"] = go.layer;
    o["position"] = Serializer<Vector3>::Write(t.position(), ctx);
    o["rotation"] = Serializer<Quaternion>::Write(t.rotation(), ctx);
    Json comps = Json::array();
    for (const auto& c : go.components()) {
        if (c->IsDestroyed() || c.get() == &t) continue;  // the pose above is the transform
        Json j = Json::object();
        const TypeInfo* type = TypeRegistry::Of(*c);
        j["type"] = TypeRegistry::NameOf(*c);
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) j["enabled"] = b->enabled();
        // A component whose type is not registered still gets an entry, with empty fields.
        j["fields"] = type ? Fields(*c, *type, ctx) : Json::object();
        comps.push_back(std::move(j));
    }
    o["components"] = std::move(comps);
    return o;
}

}  // namespace

Json SceneDump::Describe(const Object* o) {
    const GameObject* go = dynamic_cast<const GameObject*>(o);
    if (auto* c = dynamic_cast<const Component*>(o)) go = &c->gameObject();
    // Null, or an object that is neither a GameObject nor a Component, becomes JSON null.
    if (!go) return nullptr;
    const Transform* root = &go->transform();
    while (root->parent()) root = root->parent();
    std::string prefab = SceneFile::PrefabNameOf(&root->gameObject());
    if (prefab.empty()) return go->transform().GetPath();
    Json j = {{"prefab", prefab}};
    if (root != &go->transform()) {
        std::string full = go->transform().GetPath();
        // Drops the root's name and the separator after it: under root "Pump", "Pump/Hose/Tip"
        // loses five characters and leaves "Hose/Tip".
        j["path"] = full.substr(root->gameObject().name().size() + 1);
    }
    return j;
}

Json SceneDump::Capture() {
    WriteContext ctx;
    ctx.describe = &SceneDump::Describe;
    World& w = World::current();
    Scene* active = w.activeScene();
    Json objects = Json::array();
    for (GameObject* go : w.AllObjects(true)) objects.push_back(DumpObject(*go, ctx));
    Json doc = {{"activeScene", active ? active->name : ""}, {"objects", std::move(objects)}};
    ShortenFloats(doc);
    return doc;
}

bool SceneDump::Write(const std::string& path, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << Capture().dump(2) << "\n";
    // One test covers both a file that did not open and output that failed; Capture is skipped in
    // the first case.
    if (!out) {
        error = "cannot write the dump to " + path;
        return false;
    }
    return true;
}

}  // namespace engine
