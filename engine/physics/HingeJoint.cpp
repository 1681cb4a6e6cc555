/*
 * Keeps the hinge's limits in degrees and builds the Bullet constraint from them. The setters only
 * store values and call SettingsChanged; CreateConstraint reads them when a constraint is made.
 */
#include "engine/physics/HingeJoint.h"

#include <utility>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Mathf.h"

namespace engine {

void HingeJoint::SetUseLimits(bool use) {
    if (use == useLimits_) return;
    useLimits_ = use;
    SettingsChanged();
}

void HingeJoint::SetLimits(const JointLimits& limits) {
    JointLimits l = limits;
    // Bullet treats a low limit above the high one as no limit. Given 200 and -30, the swap and
    // clamp store -30 to 180.
    if (l.min > l.max) std::swap(l.min, l.max);
    limits_.min = Mathf::Clamp(l.min, -180.0f, 180.0f);
    limits_.max = Mathf::Clamp(l.max, -180.0f, 180.0f);
    SettingsChanged();
}

std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody* b,
                                                                const btTransform& frameA,
                                                                const btTransform& frameB) const {
    // Bullet hinges about the frame's z axis; turn the frames so that z is our axis (frame x).
    const btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
    const btTransform a2 = frameA * toZ, b2 = frameB * toZ;
    // Without a second body the hinge is anchored to Bullet's fixed body, which makes frameB a
    // world-space frame.
    btRigidBody& other = b ? *b : btTypedConstraint::getFixedBody();
    auto hinge = std::make_unique<btHingeConstraint>(a, other, a2, b2);
    if (useLimits_) hinge->setLimit(limits_.min * Mathf::Deg2Rad, limits_.max * Mathf::Deg2Rad);
    return hinge;
}

}  // namespace engine
