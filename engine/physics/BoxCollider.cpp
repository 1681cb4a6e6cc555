#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {
Vector3 Abs(const Vector3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
// Bullet keeps a box's margin inside its extents; a flat box still needs a little thickness for that.
constexpr float kMinHalfExtent = 1e-3f;
}  // namespace

BoxCollider::BoxCollider(const Vector3& center, const Vector3& size)
    : Collider(ColliderKind::Box), center_(center), size_(Abs(size)) {}

void BoxCollider::SetCenter(const Vector3& center) {
    if (center == center_) return;
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    const Vector3 s = Abs(size);
    if (s == size_) return;
    size_ = s;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vector3& scale) const {
    Vector3 half = Vector3::Scale(size_, Abs(scale)) * 0.5f;
    half = Vector3::Max(half, Vector3{kMinHalfExtent, kMinHalfExtent, kMinHalfExtent});
    auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
    // The default margin (4 cm) would swallow small boxes; keep it within a fifth of the thinnest side.
    box->setMargin(std::min(box->getMargin(), 0.2f * std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace engine
