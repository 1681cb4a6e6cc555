#pragma once
// A sphere collider: a sphere of the given radius around a centre in the object's local space. Under a
// non-uniform scale the radius grows with the largest axis.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderKind::Sphere) {}
    explicit SphereCollider(float radius, const Vector3& center = Vector3::zero);
    SphereCollider(const SphereCollider&) = default;

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    float Radius() const { return radius_; }
    // Negative radii count as their magnitude.
    void SetRadius(float radius);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Bounds LocalBounds() const override { return Bounds(center_, Vector3::one * (2.0f * radius_)); }
    Vector3 LocalCenter() const override { return center_; }

private:
    Vector3 center_ = Vector3::zero;
    float radius_ = 0.5f;
};

}  // namespace engine
