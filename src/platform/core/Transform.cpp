/*
 * Keeps a tree of local placements and works out world values from it on demand. Reads climb the
 * parent chain and leave their result cached here, flagging the ancestors; a write to a local
 * value drops the caches here and below, skipping subtrees where nothing is flagged. World setters
 * convert into the parent's space and then go through the same local write. Moves within the tree
 * also bump the counters by which World and holders of subtree lists notice a change.
 */
#include "platform/core/Transform.h"

#include "platform/core/ChangeWatch.h"
#include "platform/core/EraseLast.h"

#include <algorithm>
#include <new>
#include <type_traits>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
// A zero scale on an axis has no inverse, so that axis gives 0 instead of infinity or NaN: (6, 4,
// 2) by (2, 0, 1) is (3, 0, 2).
Vector3 Div(const Vector3& a, const Vector3& b) {
    auto safe = [](float n, float d) { return d == 0.0f ? 0.0f : n / d; };
    return {safe(a.x, b.x), safe(a.y, b.y), safe(a.z, b.z)};
}
}  // namespace

// Built in a raw block from memory::parts, so it must go back through Give with the same size, as
// the destructor does, and not through delete.
Matrix4x4* Transform::NewMatrix() { return new (memory::parts.Take(sizeof(Matrix4x4))) Matrix4x4(); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    if ((cached_ & kPoint) && std::memcmp(&pointAsked_, &local, sizeof(Vector3)) == 0) return pointAnswer_;
    const Vector3 asked = local;
    // Each level in turn, from here up to the root: the same steps a call per level makes.
    Vector3 p = asked;
    // Scale, then rotation, then offset: the point (1, 0, 0) under scale 2, no rotation and
    // position (5, 0, 0) becomes (7, 0, 0).
    for (const Transform* t = this; t; t = t->parent_) p = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, p);
    pointAsked_ = asked;
    pointAnswer_ = p;
    Cached(kPoint);
    return p;
}

// Climbs to the root first and undoes the levels on the way back down, each in the reverse order
// of TransformPoint: with position (5, 0, 0) and scale 2, (7, 0, 0) gives (1, 0, 0).
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    return Div(Quaternion::Inverse(localRotation_) * (p - localPosition_), localScale_);
}

void Transform::ChangedSlow(uint8_t kept) {
    // The observer is told while kSeen is still set; no kept mask contains kSeen, so the next line
    // clears it and further changes stay silent until MarkSeen.
    if ((cached_ & kSeen) && watch::transformUnseen) watch::transformUnseen(*this);
    cached_ &= kept;
    cachedBelow_ = false;
    // Whatever changed here can alter any world value of a child, so the children are called with
    // nothing kept.
    for (Transform* c : children_) c->Changed();
}

// Stops at the first flagged ancestor, because a flagged transform's own ancestors are flagged
// already.
void Transform::FlagAncestors() const {
    for (const Transform* t = parent_; t && !t->cachedBelow_; t = t->parent_) t->cachedBelow_ = true;
}

// The cached values are computed exactly as the uncached chain would, so results do not
// depend on what happened to be cached.
Vector3 Transform::WorkOutPosition() const {
    worldPosition_ = parent_->TransformPoint(localPosition_);
    Cached(kPosition);
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& world) {
    Assign(localPosition_, parent_ ? parent_->InverseTransformPoint(world) : world, kKeptOnMove);
}

Quaternion Transform::WorkOutRotation() const {
    worldRotation_ = parent_->rotation() * localRotation_;
    Cached(kRotation);
    return worldRotation_;
}

Quaternion Transform::inverseRotation() const {
    if (!(cached_ & kInverseRotation)) {
        inverseRotation_ = Quaternion::Inverse(rotation());
        Cached(kInverseRotation);
    }
    return inverseRotation_;
}

void Transform::SetRotation(const Quaternion& world) {
    // From world = parent * local it follows that local = inverse(parent) * world; the order of
    // the factors matters.
    Assign(localRotation_, parent_ ? parent_->inverseRotation() * world : world, kKeptOnTurn);
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (!(cached_ & kScale)) {
        worldScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
        Cached(kScale);
    }
    return worldScale_;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (!(cached_ & kMatrix)) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        // The block outlives a dropped cache, so a returned reference keeps its address and sees
        // new values once the matrix is worked out again.
        if (!worldMatrix_) worldMatrix_ = NewMatrix();
        *worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        Cached(kMatrix);
    }
    return *worldMatrix_;
}

Transform::Transform() {
    if (!matrixOnDemand) worldMatrix_ = NewMatrix();
}

Transform::~Transform() {
    static_assert(std::is_trivially_destructible_v<Matrix4x4>);
    if (worldMatrix_) memory::parts.Give(worldMatrix_, sizeof(Matrix4x4));
}

void Transform::Translate(const Vector3& delta, Space space) {
    // Self turns delta by the rotation but does not scale it, so its length stays in world units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than 1e-6 there is no usable direction, so the rotation stays.
    if (dir.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::StructureChanged() {
    const uint64_t stamp = ++structureChanges_;
    for (Transform* t = this; t; t = t->parent_) t->subtreeStamp_ = stamp;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (Transform* t = newParent; t; t = t->parent_) {
        if (t == this) {
            Debug::LogError("SetParent: '" + gameObject().name() + "' cannot become a child of its own descendant");
            return;
        }
    }
    // World values must be read while the old parent is still linked.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();

    GameObject& go = gameObject();
    Scene* scene = go.scene();
    ++World::hierarchyChanges;
    // Stamps the old ancestors; the second call, after parent_ has changed, stamps the new ones.
    StructureChanged();
    if (parent_) EraseLast(parent_->children_, this);
    else if (scene) EraseLast(scene->roots, &go);
    parent_ = newParent;
    StructureChanged();
    if (parent_) {
        parent_->children_.push_back(this);
        go.limbo_ = false;
        go.SetScene(parent_->gameObject().scene());
    } else if (scene) {
        scene->roots.push_back(&go);
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        localScale_ = parent_ ? Div(ws, parent_->lossyScale()) : ws;
    }
    // The new ancestors know nothing of this subtree's caches, so they go. (The old parent's
    // flag may now overstate what is cached below it, which only costs a visit.)
    ChangedSlow();
    go.RefreshActive();
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    if (Scene* s = gameObject().scene()) {
        auto it = std::find(s->roots.begin(), s->roots.end(), &gameObject());
        return static_cast<int>(it - s->roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& vec, auto* item) {
        auto it = std::find(vec.begin(), vec.end(), item);
        if (it == vec.end()) return;
        vec.erase(it);
        // The item is already out of the list, so with four siblings a huge index lands at 3, the
        // end.
        size_t at = std::min(static_cast<size_t>(std::max(index, 0)), vec.size());
        vec.insert(vec.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    ++World::hierarchyChanges;
    StructureChanged();
    if (parent_) move(parent_->children_, this);
    else if (Scene* s = gameObject().scene()) move(s->roots, &gameObject());
}

// Takes the first live child matching each part and does not back up: with two children named A,
// A/B is looked for under the first. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (!c->IsDestroyed() && c->gameObject().name() == part) { next = c; break; }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

std::string Transform::GetPath() const {
    std::string path = gameObject().name();
    for (const Transform* t = parent_; t; t = t->parent_) path = t->gameObject().name() + "/" + path;
    return path;
}

}  // namespace engine
