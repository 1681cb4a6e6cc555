/*
 * Lays an offset over a bone's pose and can take it off again. The pose last written is
 * remembered, and finding it still on the bone means that nothing else moved it.
 */
#include "framework/equipment/AnimatedBoneOffset.h"

namespace Vardex {

void AnimatedBoneOffset::ReadBase(const engine::Transform& bone) {
    const bool untouched =
        m_Applied && bone.LocalPosition() == m_WrittenPosition && bone.LocalRotation() == m_WrittenRotation;
    // Keeps the old base: with base x 1 and offset 0.5 the bone stays at 1.5 instead of reaching 2
    // next frame.
    if (untouched) return;
    m_BasePosition = bone.LocalPosition();
    m_BaseRotation = bone.LocalRotation();
}

void AnimatedBoneOffset::Apply(engine::Transform& bone, const engine::Vector3& position,
                               const engine::Vector3& eulerAngles) {
    ReadBase(bone);
    m_WrittenPosition = m_BasePosition + position;
    m_WrittenRotation = eulerAngles == engine::Vector3::zero
                            ? m_BaseRotation
                            : engine::Quaternion::Euler(m_BaseRotation.EulerAngles() + eulerAngles);
    bone.SetLocalPosition(m_WrittenPosition);
    bone.SetLocalRotation(m_WrittenRotation);
    // Read back: the transform may store the pose in its own form.
    m_WrittenPosition = bone.LocalPosition();
    m_WrittenRotation = bone.LocalRotation();
    m_Applied = true;
}

void AnimatedBoneOffset::Clear(engine::Transform& bone) {
    if (!m_Applied) return;
    // A pose written by something else since then becomes the base here, so it survives the
    // clearing.
    ReadBase(bone);
    bone.SetLocalPosition(m_BasePosition);
    bone.SetLocalRotation(m_BaseRotation);
    m_Applied = false;
}

}  // namespace Vardex
