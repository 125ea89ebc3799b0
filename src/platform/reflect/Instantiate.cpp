/*
 * Deep-copies a GameObject hierarchy in two passes. The first builds the objects and components
 * and records each original with its copy in a shared CloneContext. The second copies reflected
 * fields once the whole tree is in that context, so a reference can lead to an object created
 * later than its holder. Pose and parent follow, and activation comes last.
 */
#include "platform/reflect/Instantiate.h"

#include <optional>

#include "platform/core/Debug.h"
#include "platform/core/World.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneFile.h"

namespace engine {

class Instantiator {
public:
    static GameObject* Run(const GameObject& original, Transform* parent, bool worldPositionStays,
                           std::optional<std::pair<Vector3, Quaternion>> pose) {
        World& w = World::current();
        // The lists of the copy in progress, kept for their memory. No hook runs until the
        // copy is built, so nothing re-enters while they are in use.
        static CloneContext ctx;
        static std::vector<std::pair<const Component*, Component*>> pairs;
        ctx.map.clear();
        pairs.clear();
        // Without a parent the copy goes into the active scene, whichever scene the original is
        // in.
        Scene* scene = parent ? parent->gameObject().scene() : w.activeScene();
        GameObject* root = Copy(original, nullptr, scene, ctx, pairs);
        if (!root) return nullptr;
        root->TakeName(original.name(), "(Clone)");
        ctx.Seal();

        for (auto& [src, dst] : pairs) {
            const TypeInfo* t = TypeRegistry::Of(*src);
            // Walks from the component's own type up through its bases, so inherited fields are
            // copied too.
            for (const TypeInfo* c = t; c; c = c->base)
                for (const FieldInfo& f : c->fields)
                    f.copy(c->cast(dst), c->cast(const_cast<Component*>(src)), ctx);
        }

        // The pose is in place before any hook runs.
        if (pose) {
            root->transform().SetPositionAndRotation(pose->first, pose->second);
            // The pose is in world space, so attaching must not reinterpret it as local. A pose at
            // x = 5 under an unrotated, unscaled parent at x = 10 stays at 5, with a local x of
            // -5.
            worldPositionStays = true;
        }
        if (parent) root->transform().SetParent(parent, worldPositionStays);
        SceneFile::Activate(std::span<GameObject* const>(&root, 1));
        return root;
    }

private:
    static GameObject* Copy(const GameObject& src, Transform* parent, Scene* scene, CloneContext& ctx,
                            std::vector<std::pair<const Component*, Component*>>& pairs) {
        World& w = World::current();
        GameObject* go = w.CreateGameObject(src.name(), scene, true);
        if (parent) go->transform().SetParent(parent, false);
        go->tag = src.tag;
        go->layer = src.layer;
        // Only the flag is carried over here; Run activates the finished tree through
        // SceneFile::Activate.
        go->activeSelf_ = src.activeSelf_;
        const Transform& st = src.transform();
        Transform& dt = go->transform();
        dt.SetLocalPosition(st.localPosition());
        dt.SetLocalRotation(st.localRotation());
        dt.SetLocalScale(st.localScale());
        ctx.Add(&src, go);
        // The transform is mapped by hand because the loop below skips it: the new object already
        // has its own.
        ctx.Add(&st, &dt);
        for (auto& c : src.components()) {
            if (c.get() == &st || c->IsDestroyed()) continue;
            const TypeInfo* t = TypeRegistry::Of(*c);
            if (!t || !t->create) {
                Debug::LogError("Instantiate: component " + TypeRegistry::NameOf(*c) + " of '" + src.name() +
                                "' is not registered and is left out of the copy");
                continue;
            }
            Component* copy = go->AddComponent(*t);
            if (auto* sb = dynamic_cast<const Behaviour*>(c.get())) static_cast<Behaviour*>(copy)->SetEnabled(sb->enabled());
            ctx.Add(c.get(), copy);
            // Fields wait for the second pass, since they may refer to objects not yet copied.
            pairs.emplace_back(c.get(), copy);
        }
        // Children attach to the new transform in their original order, and destroyed ones are
        // dropped with everything below them.
        for (Transform* child : st.children())
            if (!child->IsDestroyed()) Copy(child->gameObject(), &dt, scene, ctx, pairs);
        return go;
    }
};

GameObject* Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return Instantiator::Run(original, parent, worldPositionStays, std::nullopt);
}

GameObject* Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Instantiator::Run(original, parent, true, std::make_pair(position, rotation));
}

}  // namespace engine
