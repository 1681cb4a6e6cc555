/*
 * Numbers colliders in creation order and keeps the physics world informed of their state.
 * Enabling adds a collider to the world and disabling removes it, while a changed setting on a
 * registered one only marks it dirty. Because of that delay, AttachedRigidbody ignores the cached
 * body while a change is pending, and IsInWorld flushes the world before it answers. Removal paths
 * go through Instance() and accept null, so a collider can outlive the world.
 */
#include "engine/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
uint32_t g_nextColliderOrder = 1;
}

Collider::Collider(ColliderKind kind) : kind_(kind) {
    physics_.order = g_nextColliderOrder++;
}

// A copy has the settings only; it gets its own place in the world when it is enabled.
Collider::Collider(const Collider& other)
    : Behaviour(other), kind_(other.kind_), isTrigger_(other.isTrigger_) {
    physics_.order = g_nextColliderOrder++;
}

// The derived part is already destroyed here, so nothing reached from this call may use BuildShape
// or the other overrides.
Collider::~Collider() {
    if (physics_.registered)
        if (auto* world = detail::PhysicsWorld::Instance()) world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    if (physics_.registered) detail::PhysicsWorld::Get().MarkDirty(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The cached body counts only while no change is pending. Otherwise the walk below starts at
    // this object and passes over disabled bodies to look further up.
    if (physics_.registered && !physics_.dirty && physics_.mode != detail::ColliderPhysics::Mode::None)
        return physics_.body;
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (auto* body = t->GetGameObject().GetComponent<Rigidbody>(); body && body->Enabled()) return body;
    return nullptr;
}

Bounds Collider::GetBounds() const {
    const Bounds local = LocalBounds();
    if (KeepsUpright()) {
        Bounds b = local;
        b.center = WorldCenter();
        return b;
    }
    // The eight corners of the local box, in world space.
    const Matrix4x4& m = GetTransform().LocalToWorldMatrix();
    const Vector3 lo = local.Min(), hi = local.Max();
    // Corner 0 seeds the box, which keeps the world origin out of it. The bits of i pick the other
    // seven: i = 5 takes hi.x, lo.y, hi.z.
    Bounds out(m.MultiplyPoint3x4(lo), Vector3::zero);
    for (int i = 1; i < 8; ++i) {
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        out.Encapsulate(m.MultiplyPoint3x4(corner));
    }
    return out;
}

bool Collider::IsInWorld() const {
    if (!physics_.registered) return false;
    if (auto* world = detail::PhysicsWorld::Instance()) world->Flush();
    return physics_.mode != detail::ColliderPhysics::Mode::None;
}

Vector3 Collider::WorldCenter() const {
    return GetTransform().TransformPoint(LocalCenter());
}

Quaternion Collider::WorldRotation() const {
    return KeepsUpright() ? Quaternion::identity : GetTransform().Rotation();
}

void Collider::OnEnable() {
    detail::PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
    if (auto* world = detail::PhysicsWorld::Instance()) world->RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (auto* world = detail::PhysicsWorld::Instance()) world->ForgetCollider(*this);
}

void Collider::ShapeChanged() {
    // Set even while unregistered, so the change is still known when the collider is added later.
    physics_.shapeDirty = true;
    if (physics_.registered) detail::PhysicsWorld::Get().MarkDirty(*this);
}

}  // namespace engine
