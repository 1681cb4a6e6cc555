#pragma once
// A box collider: a box of the given size around a centre in the object's local space, scaled and turned
// with the object.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderKind::Box) {}
    BoxCollider(const Vector3& center, const Vector3& size);
    BoxCollider(const BoxCollider&) = default;

    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& Size() const { return size_; }
    // Negative sizes count as their magnitude.
    void SetSize(const Vector3& size);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Bounds LocalBounds() const override { return Bounds(center_, size_); }
    Vector3 LocalCenter() const override { return center_; }

private:
    Vector3 center_ = Vector3::zero;
    Vector3 size_ = Vector3::one;
};

}  // namespace engine
