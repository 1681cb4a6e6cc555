#pragma once
// A walking capsule moved by Move(displacement) rather than by forces: an immediate, swept collide-and-
// slide that climbs steps up to StepOffset, treats slopes steeper than SlopeLimit as walls, keeps SkinWidth
// of air between itself and what it touches, passes through triggers and the colliders it carries (on its
// object and children), and treats every body as an immovable obstacle. Each touch during a move is
// reported to the components of the controller's object (OnControllerColliderHit) once the move is done.
//
// The capsule stands upright whatever the object's rotation: Height is its total length (ends included),
// Center its middle in the object's local space. Teleport it by writing its transform. Other colliders see
// it as a solid capsule; dynamic bodies bounce off it and trigger calls happen as for any moving collider.

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (flags & flag) != CollisionFlags::None;
}

class CharacterController : public Collider {
public:
    CharacterController();
    CharacterController(const CharacterController&) = default;

    float Height() const { return height_; }
    // At least twice the radius is kept in effect (a shorter capsule is a sphere).
    void SetHeight(float height);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    const Vector3& Center() const { return center_; }
    void SetCenter(const Vector3& center);
    // Degrees from horizontal, 0..90: steeper ground is a wall.
    float SlopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    // The highest ledge the capsule walks up on its own; at most the height.
    float StepOffset() const { return stepOffset_; }
    void SetStepOffset(float offset);
    // The gap the capsule keeps from surfaces.
    float SkinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width);
    // Moves shorter than this are skipped (0 by default, so tiny moves such as a grounding nudge count).
    float MinMoveDistance() const { return minMoveDistance_; }
    void SetMinMoveDistance(float distance);

    // Moves the capsule at once by up to `motion` (world space) and returns what it touched on the way.
    CollisionFlags Move(const Vector3& motion);

    // The flags of the last Move.
    CollisionFlags GetCollisionFlags() const { return flags_; }
    // Whether the last Move ended on the ground (its flags contain Below).
    bool IsGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    // The displacement the last Move actually made, divided by the frame time it ran in.
    Vector3 Velocity() const { return velocity_; }

protected:
    std::unique_ptr<btCollisionShape> BuildShape(const Vector3& scale) const override;
    Bounds LocalBounds() const override;
    Vector3 LocalCenter() const override { return center_; }
    bool CanJoinBody() const override { return false; }
    bool KeepsUpright() const override { return true; }

private:
    struct MoveResult;
    void RunMove(const Vector3& start, const Vector3& motion, float stepUp, MoveResult& result) const;

    float height_ = 2.0f;
    float radius_ = 0.5f;
    Vector3 center_ = Vector3::zero;
    float slopeLimit_ = 45.0f;
    float stepOffset_ = 0.3f;
    float skinWidth_ = 0.08f;
    float minMoveDistance_ = 0.0f;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
};

}  // namespace engine
