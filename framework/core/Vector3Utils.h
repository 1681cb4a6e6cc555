#pragma once
// Turning vectors between a transform's local space and world space, and jittering them.

#include "engine/math/Vector3.h"

namespace engine {
class Transform;
}

namespace Vardex {

struct Vector3Utils {
    // The vector turned by the transform's world rotation (position and scale play no part).
    static engine::Vector3 LocalToWorld(const engine::Transform& transform, const engine::Vector3& vector);
    // The vector turned by the inverse of the transform's world rotation.
    static engine::Vector3 WorldToLocal(const engine::Transform& transform, const engine::Vector3& vector);
    // From fromSpace's local space to toSpace's local space.
    static engine::Vector3 Convert(const engine::Vector3& vector, const engine::Transform& fromSpace,
                                   const engine::Transform& toSpace);

    // Each component c becomes c + c·r, r uniform in [-jitter, +jitter] of its axis: a relative jitter,
    // so a zero component stays zero. Draws from engine::Random.
    static engine::Vector3 JitterVector(const engine::Vector3& vector, float xJitter, float yJitter,
                                        float zJitter);
};

}  // namespace Vardex
