#pragma once
// A ball joint for rag-doll shoulders, hips and necks: the connected body may twist about Axis() between the
// low and high twist limits and swing away from it within an elliptic cone (swing 1 about SwingAxis(),
// swing 2 about the third axis). Angles in degrees.

#include "engine/physics/Joint.h"

namespace engine {

class BallJoint : public Joint {
public:
    BallJoint() = default;
    BallJoint(const BallJoint&) = default;

    const Vector3& SwingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& axis);
    float LowTwistLimit() const { return lowTwist_; }
    float HighTwistLimit() const { return highTwist_; }
    // low <= high, both within [-180, 180]; swapped or clamped otherwise.
    void SetTwistLimits(float low, float high);
    float Swing1Limit() const { return swing1_; }
    float Swing2Limit() const { return swing2_; }
    // Each within [0, 180].
    void SetSwingLimits(float swing1, float swing2);

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) const override;
    Vector3 SecondaryAxis() const override { return swingAxis_; }

private:
    Vector3 swingAxis_ = Vector3::up;
    float lowTwist_ = -30.0f;
    float highTwist_ = 30.0f;
    float swing1_ = 45.0f;
    float swing2_ = 45.0f;
};

}  // namespace engine
