/*
 * Gives Bullet a sphere for the collider and calls ShapeChanged only when the centre or radius
 * really changes; BuildShape leaves the centre out, which is reported through LocalCenter instead.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

namespace engine {

SphereCollider::SphereCollider(float radius, const Vector3& center)
    : Collider(ColliderKind::Sphere), center_(center), radius_(std::fabs(radius)) {}

void SphereCollider::SetCenter(const Vector3& center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius = std::fabs(radius);
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vector3& scale) const {
    const float s = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    const float r = radius_ * s;
    // Written as a negated test so that NaN is refused along with zero; a radius of 0.5 under
    // scale (1, -3, 2) passes as 1.5.
    if (!(r > 0.0f) || !std::isfinite(r)) return nullptr;
    return std::make_unique<btSphereShape>(r);
}

}  // namespace engine
