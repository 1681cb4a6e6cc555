/*
 * Moves an upright capsule by sweeping it through the physics world rather than by forces. Move
 * checks the request, lets RunMove find the end position, and only then writes the transform, the
 * flags and the velocity and reports the touches. RunMove sweeps up, sideways and down in that
 * order and writes only to a MoveResult, so Move can throw away a failed step and run it again.
 */
#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ControllerColliderHit.h"
#include "engine/physics/PhysicsQueries.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Sweeps allowed in one pass; motion still left after the last one is dropped.
constexpr int kMaxSlides = 4;
// The up pass records one hit at most and the other two up to kMaxSlides each, so one run yields
// at most 9. With kMaxSlides at 6 it could be 13, and the last would be lost.
constexpr int kMaxHits = 12;
// Each sweep stops this far short of the surface so the next one starts clear of it.
constexpr btScalar kBackOff = 1e-3f;
// Motion shorter than this ends a pass, which also keeps the division by its length away from
// zero.
constexpr btScalar kMinMove = 1e-6f;

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

struct CharacterController::MoveResult {
    btVector3 position{0, 0, 0};
    CollisionFlags flags = CollisionFlags::None;
    bool landedOnSteep = false;  // the downward pass ended against a slope over the limit
    int hitCount = 0;
    std::array<ControllerColliderHit, kMaxHits> hits;
};

CharacterController::CharacterController() : Collider(ColliderKind::Controller) {}

// A NaN or infinite height is ignored and a negative one counts as 0. Radius follows the same
// rule.
void CharacterController::SetHeight(float height) {
    if (!std::isfinite(height)) return;
    height_ = std::max(0.0f, height);
    ShapeChanged();
}

void CharacterController::SetRadius(float radius) {
    if (!std::isfinite(radius)) return;
    radius_ = std::max(0.0f, radius);
    ShapeChanged();
}

void CharacterController::SetCenter(const Vector3& center) {
    if (!Finite(center)) return;
    center_ = center;
    ShapeChanged();
}

// Only NaN is refused, since the clamp deals with infinity. Slope, step, skin and minimum distance
// are not part of the built shape, so their setters do not call ShapeChanged.
void CharacterController::SetSlopeLimit(float degrees) {
    if (std::isnan(degrees)) return;
    slopeLimit_ = Mathf::Clamp(degrees, 0.0f, 90.0f);
}

void CharacterController::SetStepOffset(float offset) {
    if (std::isnan(offset)) return;
    stepOffset_ = std::max(0.0f, offset);
}

void CharacterController::SetSkinWidth(float width) {
    if (std::isnan(width)) return;
    skinWidth_ = std::max(0.0f, width);
}

void CharacterController::SetMinMoveDistance(float distance) {
    if (std::isnan(distance)) return;
    minMoveDistance_ = std::max(0.0f, distance);
}

Bounds CharacterController::LocalBounds() const {
    const float half = std::max(height_ * 0.5f, radius_);
    return Bounds(center_, Vector3{2.0f * radius_, 2.0f * half, 2.0f * radius_});
}

// The scale is ignored: a scaled object keeps a controller of the set radius and height. Radius
// 0.5 and height 2 give a cylinder part of 1.
std::unique_ptr<btCollisionShape> CharacterController::BuildShape(const Vector3&) const {
    if (!(radius_ > 0.0f)) return nullptr;
    return std::make_unique<btCapsuleShape>(radius_, std::max(0.0f, height_ - 2.0f * radius_));
}

CollisionFlags CharacterController::Move(const Vector3& motion) {
    if (!IsActiveAndEnabled() || !IsInWorld()) {
        Debug::LogWarning("CharacterController.Move called on inactive controller");
        return CollisionFlags::None;
    }
    // Motion that is not finite, or is too short below, returns the flags of the previous move.
    // Only the short one also zeroes the velocity.
    if (!Finite(motion)) return flags_;
    if (minMoveDistance_ > 0.0f && motion.Magnitude() < minMoveDistance_) {
        velocity_ = Vector3::zero;
        return flags_;
    }
    detail::PhysicsWorld& world = detail::PhysicsWorld::Get();
    world.Flush();

    const Vector3 start = WorldCenter();
    const Vector3 horizontal{motion.x, 0.0f, motion.z};
    // Steps are climbed when walking on the ground, not while rising or in the air.
    const float stepUp = IsGrounded() && horizontal.SqrMagnitude() > 0.0f && motion.y <= 0.0f
                             ? std::min(stepOffset_, height_)
                             : 0.0f;
    MoveResult result;
    RunMove(start, motion, stepUp, result);
    if (stepUp > 0.0f) {
        // A step that ends on a slope too steep to stand on, or that rose higher than a step and a walkable
        // slope allow, was no step: move again without it.
        const btVector3 moved = result.position - detail::ToBt(start);
        const btScalar across = btVector3(moved.x(), 0, moved.z()).length();
        // With a step offset of 0.3, a 45 degree limit and 0.1 travelled across, up to 0.401 of
        // climb passes; 0.5 is rejected and the move runs again.
        const btScalar allowed = stepOffset_ + across * std::tan(slopeLimit_ * Mathf::Deg2Rad) + 1e-3f;
        if (result.landedOnSteep || moved.y() > allowed) {
            // Starts from an empty result so that no flags or hits of the rejected try are
            // reported.
            result = MoveResult{};
            RunMove(start, motion, 0.0f, result);
        }
    }

    const Vector3 end = detail::FromBt(result.position);
    Transform& t = GetTransform();
    // The sweep tracks the capsule's centre and not the object's origin, so the difference is
    // added instead of setting the position outright.
    t.SetPosition(t.Position() + (end - start));
    world.PlaceCollider(*this);
    flags_ = result.flags;
    const float dt = Time::DeltaTime();
    // Taken from the distance really covered, so walking straight into a wall gives about zero
    // whatever motion was asked for.
    velocity_ = dt > 0.0f ? (end - start) / dt : Vector3::zero;

    // Touch calls come last, when the capsule is where it ended up.
    Ref<GameObject> self(&GetGameObject());
    for (int i = 0; i < result.hitCount; ++i) {
        const ControllerColliderHit& hit = result.hits[static_cast<size_t>(i)];
        if (!hit.collider) continue;
        // The component count is read again before each call, because a touch call may add or
        // remove components.
        for (size_t k = 0; self && k < self->Components().size(); ++k)
            self->Components()[k]->OnControllerColliderHit(hit);
        if (!self) break;
    }
    return flags_;
}

void CharacterController::RunMove(const Vector3& start, const Vector3& motion, float stepUp,
                                  MoveResult& result) const {
    detail::PhysicsWorld& world = detail::PhysicsWorld::Get();
    // Sweeping a capsule grown by the skin keeps the real one that far from everything it touches.
    const btScalar sweepRadius = std::max(radius_, 1e-3f) + skinWidth_;
    // The cylinder part uses the radius without the skin, so the skin is added once at each end.
    // Radius 0.5, height 2 and skin 0.08 sweep a radius of 0.58 and a total height of 2.16.
    const btCapsuleShape sweep(sweepRadius, std::max(0.0f, height_ - 2.0f * std::max(radius_, 1e-3f)));
    const btVector3 up(0, 1, 0);
    // A surface is walkable when its normal's y reaches this cosine. At 45 degrees it is about
    // 0.707, so 0.8 is floor and 0.6 is too steep.
    const btScalar cosLimit = std::cos(slopeLimit_ * Mathf::Deg2Rad);
    btVector3& pos = result.position;
    pos = detail::ToBt(start);

    auto record = [&](const detail::ControllerSweep& s, const btVector3& direction, btScalar length) {
        if (result.hitCount == kMaxHits) return;
        ControllerColliderHit& hit = result.hits[static_cast<size_t>(result.hitCount++)];
        hit.controller = const_cast<CharacterController*>(this);
        hit.collider = s.collider;
        hit.point = detail::FromBt(s.point);
        hit.normal = detail::FromBt(s.normal);
        hit.moveDirection = detail::FromBt(direction);
        hit.moveLength = length;
    };

    enum class Pass { Up, Side, Down };
    // Moves pos along the remaining motion until a sweep hits nothing, the motion is used up, or
    // the pass ends at a surface. After other hits it goes on with what is left, turned along the
    // surface.
    auto slide = [&](btVector3 remaining, Pass pass) {
        for (int i = 0; i < kMaxSlides && remaining.length2() > kMinMove * kMinMove; ++i) {
            const btScalar length = remaining.length();
            const btVector3 direction = remaining / length;
            const detail::ControllerSweep s =
                detail::SweepController(world, *this, sweep, pos, pos + remaining);
            if (!s.hit) {
                pos += remaining;
                return;
            }
            // A hit halfway along a length of 1 travels 0.499. The lower bound of 0 keeps a hit at
            // the very start from pushing the capsule backwards.
            const btScalar travel = std::max<btScalar>(0, length * s.fraction - kBackOff);
            pos += direction * travel;
            record(s, direction, length);
            const bool walkable = s.normal.dot(up) >= cosLimit - 1e-4f;
            btVector3 plane = s.normal;
            switch (pass) {
                // A ceiling ends the rise at once, with no sliding along it.
                case Pass::Up:
                    result.flags |= CollisionFlags::Above;
                    return;
                case Pass::Side:
                    // Walkable ground met on the way (up a ramp) is ground; a surface facing down is a
                    // ceiling.
                    result.flags |= walkable                    ? CollisionFlags::Below
                                    : s.normal.dot(up) < -1e-3f ? CollisionFlags::Above
                                                                : CollisionFlags::Sides;
                    if (!walkable) {
                        // Walls and steep slopes block sideways only: no climbing up them.
                        const btVector3 flat(s.normal.x(), 0, s.normal.z());
                        // Moving along +x into normal (-0.8, 0.6, 0), the flattened plane (-1, 0,
                        // 0) cancels the rest, where the real normal would turn it uphill. A
                        // normal with almost no sideways part is kept as it is.
                        if (flat.length2() > 1e-8f) plane = flat.normalized();
                    }
                    break;
                case Pass::Down:
                    // Walkable ground ends the fall at once, so a character does not drift down a
                    // ramp it can stand on.
                    if (walkable) {
                        result.flags |= CollisionFlags::Below;
                        return;
                    }
                    result.flags |= CollisionFlags::Sides;
                    // One steep touch on the way down is enough to make Move drop a step. The fall
                    // itself goes on along the slope.
                    result.landedOnSteep = true;
                    break;
            }
            const btVector3 rest = direction * (length - travel);
            // Removes the part that points into the plane. A rest of (0, -1, 0) on normal (0.8,
            // 0.6, 0) becomes (0.48, -0.64, 0), down the slope.
            remaining = rest - plane * rest.dot(plane);
        }
    };

    const btScalar rise = std::max(0.0f, motion.y);
    const btScalar startY = pos.y();
    // Move passes a step height only when motion.y is not positive, so rise and stepUp are not
    // both above zero.
    if (rise + stepUp > 0) slide(up * (rise + stepUp), Pass::Up);
    // What the up pass gained beyond the asked-for rise is given back on the way down.
    const btScalar climbed = std::max<btScalar>(0, pos.y() - startY - rise);
    slide(btVector3(motion.x, 0, motion.z), Pass::Side);
    // With motion.y at -0.1 and a full climb of 0.3 the fall is 0.4. Under a low ceiling only the
    // height really gained is added.
    const btScalar fall = std::max(0.0f, -motion.y) + climbed;
    if (fall > 0) slide(-up * fall, Pass::Down);
}

}  // namespace engine
