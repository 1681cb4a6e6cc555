#pragma once
// A hinge for rag-doll elbows and knees: the connected body only turns about Axis(), optionally between
// the lower and upper limits (degrees, measured from the rest pose).

#include "engine/physics/Joint.h"

namespace engine {

struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
};

class HingeJoint : public Joint {
public:
    HingeJoint() = default;
    HingeJoint(const HingeJoint&) = default;

    bool UseLimits() const { return useLimits_; }
    void SetUseLimits(bool use);
    const JointLimits& Limits() const { return limits_; }
    // min <= max, both within [-180, 180]; swapped or clamped otherwise.
    void SetLimits(const JointLimits& limits);

protected:
    std::unique_ptr<btTypedConstraint> CreateConstraint(btRigidBody& a, btRigidBody* b,
                                                        const btTransform& frameA,
                                                        const btTransform& frameB) const override;

private:
    JointLimits limits_;
    bool useLimits_ = false;
};

}  // namespace engine
