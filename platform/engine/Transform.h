#pragma once
// Placement in the scene tree: parent, ordered children, local and world
// position, rotation and scale.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class Transform;

namespace detail {
// Changes whenever what a walk up the parents could find changes: a parent is set or
// dropped, an object or a component is destroyed, or a component type that caches such a
// walk (a Canvas) is made. Caches of parent walks compare it. Main thread only, like the
// scene itself.
inline uint64_t hierarchyVersion = 1;
inline void HierarchyChanged() {
    ++hierarchyVersion;
}
// Changes whenever any transform's local placement or parent changes: caches of world
// placements of many objects at once (the physics bounds) compare it instead of each chain.
inline uint64_t placementVersion = 1;

// The tops of the trees that the latest changes of the hierarchy's, activation's and structure's
// versions happened in, the newest last (null: a change that may be anywhere), each one's top as
// it was then; kept for the last kTreeChanges changes. A cache of what one tree holds knows from
// them that every change since it was made was in other trees: a change that moves objects
// between trees names the tree they joined. Main thread only, like the scene.
inline constexpr uint64_t kTreeChanges = 256;
inline uint64_t treeChangeCount = 0;
inline const Transform* treeChangeTops[kTreeChanges] = {};
// Notes a change in the tree of the transform (nullptr: anywhere).
void NoteTreeChange(const Transform* anyInTree);
// Whether every change noted since `since` (a treeChangeCount) was in a tree whose top is not `top`,
// all of them still known.
bool ChangedOnlyElsewhere(uint64_t since, const Transform* top);
}  // namespace detail

class Transform : public Component {
  public:
    Transform* parent() const { return parent_; }
    // Keeps the world placement when asked (the default), else keeps the local one.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();

    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name, or a path of names separated by '/'. Walked over views of the path: a
    // lookup allocates nothing.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        if (SameBits(p, localPosition_)) return;
        localPosition_ = p;
        MarkWorldDirty();
        ++detail::placementVersion;
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        if (SameBits(q, localRotation_)) return;
        localRotation_ = q;
        MarkWorldDirty();
        ++detail::placementVersion;
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        if (SameBits(s, localScale_)) return;
        localScale_ = s;
        MarkWorldDirty();
        ++detail::placementVersion;
    }
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(Vector3 degrees);

    Vector3 position() const;
    void SetPosition(Vector3 world);
    Quaternion rotation() const;
    void SetRotation(Quaternion world);
    Vector3 eulerAngles() const;
    void SetEulerAngles(Vector3 degrees);
    Vector3 lossyScale() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    void Translate(Vector3 delta) { SetLocalPosition(localPosition_ + delta); }
    void Rotate(Vector3 eulerDegrees);
    // Changes whenever this transform's world matrix is computed anew (its placement, a parent's or
    // the parent itself changed): caches of values taken from the world placement compare it.
    uint64_t worldStamp() const {
        WorldMatrix();
        return worldStamp_;
    }

  private:
    // A value set again leaves the cached matrices alone; only the very same bits count as the
    // same (so a -0 replaced by a 0 is still stored).
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    // The local-to-world matrix, kept until this transform's placement or that of an object above
    // it changes, or it moves to another parent: reading world points is far more frequent than
    // moving things. The matrix is the one the plain product of the chain gives (the same
    // operations in the same order).
    const Matrix4x4& WorldMatrix() const;
    const Matrix4x4& InverseWorldMatrix() const;
    // Marks the kept matrix of this transform and of every one below as stale. A stale transform's
    // whole subtree is stale (a matrix is only taken after its parent's), so the walk stops at one.
    void MarkWorldDirty() {
        if (worldDirty_) return;
        worldDirty_ = true;
        for (Transform* child : children_) child->MarkWorldDirty();
    }

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};

    // Every computed matrix gets a new stamp, so the inverse and the world rotation know whether
    // they were taken of the current one.
    static inline uint64_t lastWorldStamp_ = 0;
    mutable bool worldDirty_ = true;
    mutable uint64_t worldStamp_ = 0;    // 0: not computed yet
    mutable uint64_t inverseStamp_ = 0;  // the world stamp the inverse was taken of
    mutable uint64_t rotationStamp_ = 0;  // the world stamp the world rotation was taken at
    mutable Matrix4x4 world_{1.f};
    mutable Matrix4x4 inverseWorld_{1.f};
    mutable Quaternion worldRotation_{1, 0, 0, 0};
};

}  // namespace platform
