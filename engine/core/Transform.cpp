/*
 * Stores the local pose as the source of truth and derives world values from it on demand. Setters
 * write local values, converting from world space through the parent where needed, and call
 * MarkDirty, which flags the whole subtree. Getters of world values call UpdateWorld, which
 * refreshes the ancestors first and then this transform. Two global counters record pose changes
 * and link changes, so caches elsewhere can compare numbers instead of walking the tree.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {
uint64_t g_transformVersion = 1;
uint64_t g_hierarchyVersion = 1;

// Divides per axis and gives 0 where the divisor is 0, so a flattened axis yields no infinity or
// NaN: (4, 6, 2) by (2, 0, 1) is (2, 0, 2).
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

// Copies the local pose only. The copy starts with no parent, no children and a dirty cache, and
// has to be linked by AttachTo.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

Transform::~Transform() = default;

uint64_t Transform::WorldVersion() {
    return g_transformVersion;
}

uint64_t Transform::HierarchyVersion() {
    return g_hierarchyVersion;
}

void Transform::HierarchyChanged() {
    ++g_hierarchyVersion;
}

// The counter moves once per call and the whole subtree takes that number: from 7, this transform
// and everything below it get 8, while the rest keep their older versions.
void Transform::MarkDirty() {
    ++g_transformVersion;
    // Everything below a dirty transform is dirty too, but every version must move.
    ForEachInHierarchy([](Transform& t) {
        t.dirty_ = true;
        t.version_ = g_transformVersion;
    });
}

void Transform::UpdateWorld() const {
    // Returning early is sound because a change to any ancestor flags everything below it, so a
    // clean transform has no dirty ancestor.
    if (!dirty_) return;
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        parent_->UpdateWorld();
        localToWorld_ = parent_->localToWorld_ * local;
        // Built from the rotations, not read out of the matrix, which scale may have skewed.
        // Normalising keeps rounding errors from growing down the chain.
        worldRotation_ = (parent_->worldRotation_ * localRotation_).Normalized();
        worldPosition_ = parent_->localToWorld_.MultiplyPoint3x4(localPosition_);
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return worldPosition_;
}

void Transform::SetPosition(const Vector3& p) {
    // Under a parent at (10, 0, 0) with scale 2 and no rotation, the world point (14, 0, 0) is
    // stored as (2, 0, 0).
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    MarkDirty();
}

Quaternion Transform::Rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    Quaternion n = q.Normalized();
    // World rotation is parent times local, so the parent's inverse on the left leaves the local
    // part.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->Rotation()) * n).Normalized() : n;
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    // One walk of the subtree instead of two (physics writes every body back each step).
    Quaternion n = q.Normalized();
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = (Quaternion::Inverse(parent_->Rotation()) * n).Normalized();
    } else {
        localPosition_ = p;
        localRotation_ = n;
    }
    MarkDirty();
}

// Multiplies scales axis by axis and ignores rotation, so it is only approximate when a rotated
// transform sits under a non-uniformly scaled one.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
    return s;
}

void Transform::SetLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    localRotation_ = q.Normalized();
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    UpdateWorld();
    return localToWorld_.MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Undo each level in turn: exact for rotation and scale, and no matrix inverse to lose precision.
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    // Undoes position, then rotation, then scale, the reverse of how TRS applies them. With local
    // position (1, 0, 0), scale 2 and no rotation, (5, 0, 0) becomes (2, 0, 0).
    return SafeDivide(Quaternion::Inverse(localRotation_) * (local - localPosition_), localScale_);
}

// Rotation only, so the length is kept; InverseTransformVector also divides by the scale.
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(Rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    UpdateWorld();
    return localToWorld_.MultiplyVector(v);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    Vector3 local = parent_ ? parent_->InverseTransformVector(v) : v;
    return SafeDivide(Quaternion::Inverse(localRotation_) * local, localScale_);
}

const Matrix4x4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

void Transform::Translate(const Vector3& delta, Space space) {
    // Self turns the delta but does not scale it, so the distance moved in the world is the same
    // in either space.
    SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * Rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * Rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    SetPosition(point + q * (Position() - point));
    SetRotation(q * Rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 dir = target - Position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation stays as it
    // is.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

// Links to the new parent only; the caller must already have removed this transform from the old
// parent's list. A negative or too large index appends. A null parent returns before anything is
// marked dirty.
void Transform::AttachTo(Transform* parent, int siblingIndex) {
    parent_ = parent;
    if (!parent) return;
    HierarchyChanged();
    auto& siblings = parent->children_;
    if (siblingIndex < 0 || siblingIndex >= static_cast<int>(siblings.size()))
        siblings.push_back(this);
    else
        siblings.insert(siblings.begin() + siblingIndex, this);
    MarkDirty();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf is true for the transform itself too, so this also rejects self-parenting. A cycle
    // would make the walks up and down the hierarchy endless.
    if (parent && parent->IsChildOf(*this)) {
        Debug::LogError("Can't set the parent of '" + Name() + "' to one of its own children.");
        return;
    }
    GameObject& go = GetGameObject();
    if (parent && parent->GetGameObject().IsTemplate() != go.IsTemplate()) {
        Debug::LogError("Can't move '" + Name() + "' between a template and a scene.");
        return;
    }
    // Read before the links change, since afterwards the same calls would answer relative to the
    // new parent.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();

    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        HierarchyChanged();
    }
    parent_ = nullptr;
    AttachTo(parent);
    if (worldPositionStays) {
        localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ =
            parent ? (Quaternion::Inverse(parent->Rotation()) * worldRotation).Normalized() : worldRotation;
        // A world scale of 2 under a parent of scale 4 becomes a local 0.5.
        localScale_ = parent ? SafeDivide(worldScale, parent->LossyScale()) : worldScale;
    }
    // Needed even after AttachTo, which marks nothing when the parent is null.
    MarkDirty();

    World& w = World::Get();
    if (go.IsTemplate()) return;
    // Detaching to the root leaves the object in its present scene; only a new parent can move it
    // to another.
    if (parent && parent->GetGameObject().GetScene() != go.GetScene())
        w.MoveToScene(go, parent->GetGameObject().GetScene());
    // A root has no parent to switch it off, so only its own flag counts.
    bool parentActive = parent ? parent->GetGameObject().ActiveInHierarchy() : true;
    bool was = go.ActiveInHierarchy();
    bool now = parentActive && go.ActiveSelf();
    if (was && !now) {
        w.DeactivateSubtree(go);
    } else if (!was && now) {
        w.ActivateSubtree(go, parentActive);
    }
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return children_[static_cast<size_t>(index)];
}

// Takes one name per step: "Arm/Hand" finds "Arm", then searches its children for "Hand". The
// first sibling with a matching name is taken without backtracking, so a "Hand" under a second
// "Arm" is not found. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, when the size counts only the other siblings: among three
    // children, index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    HierarchyChanged();
}

void Transform::SetAsLastSibling() {
    // The full count is one too high once this child is removed; the clamp in SetSiblingIndex
    // brings it to the end.
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::DetachChildren() {
    // SetParent erases each child from children_, which would upset a loop running over that list
    // directly.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

std::vector<Transform*> Transform::Hierarchy() {
    std::vector<Transform*> out;
    ForEachInHierarchy([&](Transform& t) { out.push_back(&t); });
    return out;
}

}  // namespace engine
