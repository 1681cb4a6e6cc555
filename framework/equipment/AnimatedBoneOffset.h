#pragma once
// An offset laid over a bone's animated local pose once per frame, late (after animation). When nothing
// animated the bone since the last frame, the offset is laid over the pose it had before, not added
// again, so a bone the animator does not drive holds still instead of drifting; clearing the offset puts
// such a bone back where it was.

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Vardex {

class AnimatedBoneOffset {
public:
    // The bone's local position moved by `position` and its local Euler angles turned by `eulerAngles`.
    void Apply(engine::Transform& bone, const engine::Vector3& position, const engine::Vector3& eulerAngles);
    // Back to the pose under the offset (when nothing animated the bone meanwhile).
    void Clear(engine::Transform& bone);

private:
    // The pose under the offset, read from the bone; stale once something else wrote the bone.
    void ReadBase(const engine::Transform& bone);

    bool m_Applied = false;
    engine::Vector3 m_BasePosition;
    engine::Quaternion m_BaseRotation = engine::Quaternion::identity;
    engine::Vector3 m_WrittenPosition;
    engine::Quaternion m_WrittenRotation = engine::Quaternion::identity;
};

}  // namespace Vardex
