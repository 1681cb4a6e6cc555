#include "engine/physics/BallJoint.h"

#include <algorithm>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Mathf.h"

namespace engine {

void BallJoint::SetSwingAxis(const Vector3& axis) {
    if (axis.SqrMagnitude() == 0.0f) return;
    swingAxis_ = axis;
    SettingsChanged();
}

void BallJoint::SetTwistLimits(float low, float high) {
    if (low > high) std::swap(low, high);
    lowTwist_ = Mathf::Clamp(low, -180.0f, 180.0f);
    highTwist_ = Mathf::Clamp(high, -180.0f, 180.0f);
    SettingsChanged();
}

void BallJoint::SetSwingLimits(float swing1, float swing2) {
    swing1_ = Mathf::Clamp(swing1, 0.0f, 180.0f);
    swing2_ = Mathf::Clamp(swing2, 0.0f, 180.0f);
    SettingsChanged();
}

std::unique_ptr<btTypedConstraint> BallJoint::CreateConstraint(btRigidBody& a, btRigidBody* b,
                                                               const btTransform& frameA,
                                                               const btTransform& frameB) const {
    // Bullet's twist range is symmetric: turn the first frame to the middle of the range instead.
    const float middle = 0.5f * (lowTwist_ + highTwist_) * Mathf::Deg2Rad;
    const float span = 0.5f * (highTwist_ - lowTwist_) * Mathf::Deg2Rad;
    const btTransform a2 = frameA * btTransform(btQuaternion(btVector3(1, 0, 0), middle));
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    auto joint = std::make_unique<btConeTwistConstraint>(a, other, a2, frameB);
    // Bullet's swing 1 turns about the frame's z axis and swing 2 about its y axis (our swing axis).
    joint->setLimit(swing2_ * Mathf::Deg2Rad, swing1_ * Mathf::Deg2Rad, span);
    return joint;
}

}  // namespace engine
