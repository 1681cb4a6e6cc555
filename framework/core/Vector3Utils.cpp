/*
 * Direction helpers that use only a transform's rotation. Convert chains the two turns, going from
 * the first space to world and from there into the second, so two transforms with the same
 * rotation give the vector back, apart from rounding.
 */
#include "framework/core/Vector3Utils.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

namespace Vardex {

engine::Vector3 Vector3Utils::LocalToWorld(const engine::Transform& transform,
                                           const engine::Vector3& vector) {
    return transform.Rotation() * vector;
}

engine::Vector3 Vector3Utils::WorldToLocal(const engine::Transform& transform,
                                           const engine::Vector3& vector) {
    return engine::Quaternion::Inverse(transform.Rotation()) * vector;
}

engine::Vector3 Vector3Utils::Convert(const engine::Vector3& vector, const engine::Transform& fromSpace,
                                      const engine::Transform& toSpace) {
    return WorldToLocal(toSpace, LocalToWorld(fromSpace, vector));
}

engine::Vector3 Vector3Utils::JitterVector(const engine::Vector3& vector, float xJitter, float yJitter,
                                           float zJitter) {
    // The three axes draw separately. With c = 2 and j = 0.5 the result lies between 1 and 3.
    auto jitter = [](float c, float j) { return c + c * engine::Random::Range(-j, j); };
    return {jitter(vector.x, xJitter), jitter(vector.y, yJitter), jitter(vector.z, zJitter)};
}

}  // namespace Vardex
