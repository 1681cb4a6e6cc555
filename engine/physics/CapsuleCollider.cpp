/*
 * Holds a capsule's measures in local space and builds the Bullet shape from them under the
 * object's scale. Setters store magnitudes and report a change only when the value differs, so
 * setting the same value again triggers nothing.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/Debug.h"

namespace engine {

// An axis outside 0 to 2 quietly becomes 1 (y) here, whereas SetDirection refuses it and keeps the
// old one.
CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const Vector3& center)
    : Collider(ColliderKind::Capsule),
      center_(center),
      radius_(std::fabs(radius)),
      height_(std::fabs(height)),
      direction_(direction >= 0 && direction <= 2 ? direction : 1) {}

void CapsuleCollider::SetCenter(const Vector3& center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius = std::fabs(radius);
    if (radius == radius_) return;
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height = std::fabs(height);
    if (height == height_) return;
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Debug::LogError("Capsule direction must be 0 (x), 1 (y) or 2 (z).");
        return;
    }
    if (direction == direction_) return;
    direction_ = direction;
    ShapeChanged();
}

Bounds CapsuleCollider::LocalBounds() const {
    // Radius 0.5 and height 2 along y give a size of (1, 2, 1); height 0.6 gives (1, 1, 1), the
    // sphere.
    const float half = std::max(height_ * 0.5f, radius_);
    Vector3 size = Vector3::one * (2.0f * radius_);
    size[direction_] = 2.0f * half;
    return Bounds(center_, size);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vector3& scale) const {
    const Vector3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    const float along = s[direction_];
    // A capsule must stay round, so the larger cross scale wins. With scale (2, 3, 1), radius 0.5
    // and height 2 along y, the radius becomes 1 and the height 6.
    const float across = std::max(s[(direction_ + 1) % 3], s[(direction_ + 2) % 3]);
    const float r = radius_ * across;
    // Written as a negation so that NaN is refused along with zero.
    if (!(r > 0.0f) || !std::isfinite(r)) return nullptr;
    // Bullet's height leaves out the round ends: 6 - 2 * 1 = 4 in the example above.
    const float cylinder = std::max(0.0f, height_ * along - 2.0f * r);
    switch (direction_) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

}  // namespace engine
