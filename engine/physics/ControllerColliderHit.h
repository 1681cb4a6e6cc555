#pragma once
// What CharacterController::Move touched: one record per touch, passed to OnControllerColliderHit on the
// components of the controller's object once the move is done.

#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

namespace engine {

class CharacterController;
class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ControllerColliderHit {
    Ref<CharacterController> controller;
    Ref<Collider> collider;
    Vector3 point;
    // The surface normal at the point, facing the controller.
    Vector3 normal;
    // Direction and length of the part of the move that ran into the surface.
    Vector3 moveDirection;
    float moveLength = 0.0f;

    Rigidbody* GetRigidbody() const;
    GameObject* GetGameObject() const;
    Transform* GetTransform() const;
};

}  // namespace engine
