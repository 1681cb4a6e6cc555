#pragma once
// A capsule collider: a cylinder with half-sphere ends along one local axis (0 = x, 1 = y, 2 = z), of the
// given total height (ends included) and radius, around a centre in the object's local space. A height
// below twice the radius gives a sphere.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderKind::Capsule) {}
    CapsuleCollider(float radius, float height, int direction = 1, const Vector3& center = Vector3::zero);
    CapsuleCollider(const CapsuleCollider&) = default;

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    // 0, 1 or 2; other values are refused (logged).
    void SetDirection(int direction);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Bounds LocalBounds() const override;
    Vector3 LocalCenter() const override { return center_; }

private:
    Vector3 center_ = Vector3::zero;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
