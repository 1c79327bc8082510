/*
 * Keeps the scene tree and works out world placement from the local values along the parent chain.
 * World matrices are computed when read and kept until a change marks the subtree stale; a fresh
 * stamp on each computation tells the inverse and the world rotation when to follow. Changes to
 * the tree also raise global versions and note the top of the tree concerned, so that outside
 * caches can tell whether they are affected.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <string_view>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/ActivationVersion.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/detail/EngineImpl.h"

namespace platform {
namespace {

// Divides by component and gives 0 where the divisor is 0, which keeps infinities and NaN from
// zero divisors out of a local scale: {2, 4, 6} by {2, 0, 3} gives {1, 0, 2}.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
    auto d = [](float x, float y) { return y == 0.f ? 0.f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

}  // namespace

namespace detail {

void NoteTreeChange(const Transform* anyInTree) {
    const Transform* top = anyInTree;
    if (top)
        while (top->parent()) top = top->parent();
    // The array is used as a ring: with 256 slots, change 300 goes to slot 44 and overwrites
    // change 44.
    treeChangeTops[treeChangeCount % kTreeChanges] = top;
    ++treeChangeCount;
}

bool ChangedOnlyElsewhere(uint64_t since, const Transform* top) {
    // A count from the future, or one so old that its changes have been overwritten, gets the
    // cautious answer. With since = 10 and a count of 300, 290 changes would be needed but only
    // 256 are kept.
    if (since > treeChangeCount || treeChangeCount - since > kTreeChanges) return false;
    for (uint64_t k = since; k < treeChangeCount; ++k) {
        const Transform* changed = treeChangeTops[k % kTreeChanges];
        // The tops are only compared, never followed, so one may have been destroyed since.
        if (!changed || changed == top) return false;
    }
    return true;
}

}  // namespace detail

void Transform::DetachFromParent() {
    if (!parent_) return;
    detail::HierarchyChanged();
    // Must run while parent_ is still set: afterwards the walk up would end at this transform, and
    // caches of the old tree would take the change for one elsewhere.
    detail::NoteTreeChange(this);  // the tree it leaves
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    MarkWorldDirty();
    ++detail::placementVersion;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && (parent == this || parent->IsChildOf(this))) return;  // no cycles
    GameObject& go = gameObject();
    // Read before detaching, since all four depend on the old parent chain.
    bool wasActive = go.activeInHierarchy();
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    DetachFromParent();
    parent_ = parent;
    // Needed although DetachFromParent marks too: a former root has no parent, so that call
    // returned at once.
    MarkWorldDirty();
    ++detail::placementVersion;
    detail::HierarchyChanged();
    detail::NoteTreeChange(parent ? parent : this);  // the tree it joins, or its own
    if (parent) {
        // Parents mostly get a few children in a row as a tree is built: room for them at once.
        if (parent->children_.capacity() == 0) parent->children_.reserve(4);
        parent->children_.push_back(this);
        // A child lives in its parent's scene. An object that becomes a root stays in the scene it
        // was in.
        if (auto* impl = detail::CurrentImpl();
            impl && parent->gameObject().sceneHandle() != go.sceneHandle())
            impl->MoveToScene(&go, parent->gameObject().sceneHandle());
    }
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Undoes the component-wise product of lossyScale(): a world scale of 2 under a parent of
        // 4 becomes 0.5 locally.
        SetLocalScale(parent ? SafeDivide(worldScale, parent->lossyScale()) : worldScale);
    }
    bool nowActive = go.activeInHierarchy();
    // Told last, once parent, scene and placement are settled. An object that is itself switched
    // off is inactive under either parent.
    if (wasActive != nowActive && go.activeSelf())
        if (auto* impl = detail::CurrentImpl()) impl->ActivationChanged(&go, nowActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw ArgumentOutOfRangeException("Transform child out of bounds: " + std::to_string(index));
    return children_[index];
}

// Takes one path part per round: "a/b" looks for "a" among the children, then for "b" below it.
// Among children of the same name the first living one is taken, with no return to the others if
// the rest of the path fails there.
Transform* Transform::Find(std::string_view whole) const {
    const Transform* current = this;
    size_t start = 0;
    while (current && start <= whole.size()) {
        const size_t slash = whole.find('/', start);
        const std::string_view part =
            whole.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : current->children_)
            if (child->gameObject().IsAlive() && child->gameObject().name() == part) {
                next = child;
                break;
            }
        current = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// A transform counts as a child of itself, which SetParent relies on to refuse cycles; a null
// ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots: position among the roots of the scene, in creation order.
        auto roots = gameObject().scene().GetRootGameObjects();
        for (size_t k = 0; k < roots.size(); ++k)
            if (&roots[k]->transform() == this) return static_cast<int>(k);
        return 0;
    }
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The range is taken after the removal, so the index is a place among the other siblings: with
    // three children, 5 becomes 2, the end. SetAsLastSibling relies on this when it passes the
    // full child count.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    ++detail::structureVersion;
    detail::NoteTreeChange(this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

Vector3 Transform::localEulerAngles() const {
    return EulerFromQuaternion(localRotation_);
}
void Transform::SetLocalEulerAngles(Vector3 degrees) {
    SetLocalRotation(QuaternionFromEuler(degrees));
}

const Matrix4x4& Transform::WorldMatrix() const {
    if (!worldDirty_) return world_;
    // The parent's matrix first: it may be recomputed (and stamped anew) on the way.
    const Matrix4x4* parentWorld = parent_ ? &parent_->WorldMatrix() : nullptr;
    // Applied right to left to a point: scale, then rotation, then translation.
    const Matrix4x4 local = glm::translate(Matrix4x4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                            glm::scale(Matrix4x4(1.f), localScale_);
    world_ = parentWorld ? *parentWorld * local : local;
    // The counter is shared by all transforms, so no two computations get the same stamp.
    worldStamp_ = ++lastWorldStamp_;
    worldDirty_ = false;
    return world_;
}

const Matrix4x4& Transform::InverseWorldMatrix() const {
    // Comes before the comparison because it may renew worldStamp_. Stamps start at 1 and
    // inverseStamp_ at 0, so the first call computes the inverse.
    const Matrix4x4& world = WorldMatrix();
    if (inverseStamp_ != worldStamp_) {
        inverseWorld_ = glm::inverse(world);
        inverseStamp_ = worldStamp_;
    }
    return inverseWorld_;
}

Matrix4x4 Transform::localToWorldMatrix() const {
    return WorldMatrix();
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    return InverseWorldMatrix();
}

Vector3 Transform::position() const {
    // The local position is a point in the parent's space, so this transform's own matrix is not
    // needed.
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    // Kept with the world matrix: the same chain decides both.
    WorldMatrix();
    if (rotationStamp_ != worldStamp_) {
        // Multiplied from the rotations rather than taken out of the matrix, so scale in the chain
        // cannot distort it.
        worldRotation_ = parent_->rotation() * localRotation_;
        rotationStamp_ = worldStamp_;
    }
    return worldRotation_;
}

void Transform::SetRotation(Quaternion world) {
    // Solves world = parent * local for the local rotation.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vector3 Transform::eulerAngles() const {
    return EulerFromQuaternion(rotation());
}
void Transform::SetEulerAngles(Vector3 degrees) {
    SetRotation(QuaternionFromEuler(degrees));
}

// A plain product by component that leaves rotations in the chain out; it is not cached and walks
// up to the root on each call.
Vector3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return Vector3(WorldMatrix() * Vector4(local, 1.f));
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return Vector3(InverseWorldMatrix() * Vector4(world, 1.f));
}

Vector3 Transform::TransformDirection(Vector3 local) const {
    // Rotation only: position and scale have no effect, so the length of the vector is kept.
    return rotation() * local;
}
Vector3 Transform::InverseTransformDirection(Vector3 world) const {
    return glm::inverse(rotation()) * world;
}

void Transform::Rotate(Vector3 eulerDegrees) {
    // Multiplying on the right turns the object about its own axes, not the parent's.
    SetLocalRotation(localRotation_ * QuaternionFromEuler(eulerDegrees));
}

}  // namespace platform
