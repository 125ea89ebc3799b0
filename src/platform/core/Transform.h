#pragma once
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/core/BlockLists.h"
#include "platform/core/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

// Position, rotation and scale relative to the parent. World values are derived through the
// parent chain when first asked for and kept until a local value of this transform or of an
// ancestor changes, so they are never stale and cost nothing while nothing moves.
class Transform final : public Component {
public:
    using ChildList = std::vector<Transform*, PartAllocator<Transform*>>;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& v) { Assign(localPosition_, v, kKeptOnMove); }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) { Assign(localRotation_, q, kKeptOnTurn); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& v) { Assign(localScale_, v, kKeptOnScale); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const {
        if (!parent_) return localPosition_;
        return (cached_ & kPosition) ? worldPosition_ : WorkOutPosition();
    }
    void SetPosition(const Vector3& world);
    Quaternion rotation() const {
        if (!parent_) return localRotation_;
        return (cached_ & kRotation) ? worldRotation_ : WorkOutRotation();
    }
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q) { SetPosition(p); SetRotation(q); }
    Vector3 lossyScale() const;
    // Parent chain of translate-rotate-scale matrices, the root's leftmost.
    const Matrix4x4& localToWorldMatrix() const;
    // Where nothing draws, the world matrix gets its memory only when first asked for (most
    // never are); otherwise every transform takes it when made, so drawing never has to.
    static inline bool matrixOnDemand = false;
    Transform();
    ~Transform() override;

    // For one observer (the physics step): whether the world placement may have changed since
    // it last called MarkSeen. Never false for a transform that moved since.
    bool ChangedSinceSeen() const { return !(cached_ & kSeen); }
    void MarkSeen() const { Cached(kSeen); }

    Vector3 forward() const { return rotation() * Vector3::forward; }
    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    void SetForward(const Vector3& dir) { SetRotation(Quaternion::LookRotation(dir)); }

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up) { LookAt(target.position(), worldUp); }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const { return inverseRotation() * world; }

    Transform* parent() const { return parent_; }
    // Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    bool IsChildOf(const Transform& other) const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const ChildList& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Path of child names separated by '/', relative to this transform.
    Transform* Find(std::string_view path) const;
    // Path from the scene root, e.g. "Station/Pump 1/Nozzle".
    std::string GetPath() const;
    // Changes whenever an object or component below (or here) is added, removed or moved, so
    // a list of what lies below can be kept until then.
    uint64_t subtreeStamp() const { return subtreeStamp_; }

private:
    friend class GameObject;
    friend class World;
    enum : uint8_t {
        kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8, kSeen = 16, kPoint = 32, kInverseRotation = 64
    };
    // What stays true here when one local value changes: a transform's own world position
    // does not depend on its own rotation or scale, nor its world rotation on its position.
    // Everything below is dropped whatever changed.
    static constexpr uint8_t kKeptOnMove = kRotation | kScale | kInverseRotation;
    static constexpr uint8_t kKeptOnTurn = kPosition | kScale;
    static constexpr uint8_t kKeptOnScale = kPosition | kRotation | kInverseRotation;
    // Drops the world values here (but those in `kept`) and below. A subtree without anything
    // cached is skipped: every transform with a cache has its ancestors flagged with cachedBelow_.
    void Changed(uint8_t kept = 0) {
        if (cachedBelow_ || (cached_ & kSeen)) ChangedSlow(kept);
        else cached_ &= kept;
    }
    void ChangedSlow(uint8_t kept = 0);
    // Many scripts write the same placement every frame; only a real change (bit for bit, so
    // a sign of zero counts) throws away the caches below.
    template <class T>
    void Assign(T& field, const T& value, uint8_t kept) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        Changed(kept);
    }
    static Matrix4x4* NewMatrix();
    void Cached(uint8_t bit) const {
        cached_ |= bit;
        if (parent_ && !parent_->cachedBelow_) FlagAncestors();
    }
    void FlagAncestors() const;
    Vector3 WorkOutPosition() const;
    Quaternion WorkOutRotation() const;
    // Quaternion::Inverse(rotation()), which every SetRotation below this one needs.
    Quaternion inverseRotation() const;
    // Gives this transform and every ancestor a new subtreeStamp.
    void StructureChanged();
    static inline uint64_t structureChanges_ = 0;

    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    // Kept apart, in a block of the engine's lists: only what is drawn needs it.
    mutable Matrix4x4* worldMatrix_ = nullptr;
    // The last TransformPoint asked and its answer: a collider asks for its centre again and
    // again while nothing above it moves.
    mutable Vector3 pointAsked_;
    mutable Vector3 pointAnswer_;
    mutable Quaternion inverseRotation_;
    mutable uint8_t cached_ = 0;
    mutable bool cachedBelow_ = false;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    uint64_t subtreeStamp_ = 0;
    ChildList children_;
};

}  // namespace engine
