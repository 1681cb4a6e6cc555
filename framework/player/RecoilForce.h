#pragma once
// A kick for a pair of springs (a weapon's or the camera's recoil): a rotation force, a position force
// (played at 1/100 of its value), the physics steps it is spread over and a relative random jitter per
// axis, drawn afresh for each spring at every play.
//
//   m_ShootForce.PlayRecoilForce(aiming ? 0.5f : 1.0f, &rotationSpring, &positionSpring);

#include "engine/math/Vector3.h"

namespace Vardex {

class Spring;

struct ForceJitter {
    float xJitter = 0.0f;
    float yJitter = 0.0f;
    float zJitter = 0.0f;
};

class RecoilForce {
public:
    engine::Vector3 RotForce;
    engine::Vector3 PosForce;
    // Physics steps the kick is spread over.
    int Distribution = 1;
    ForceJitter JitterForce;

    // Either spring may be null (then it is skipped).
    void PlayRecoilForce(float forceMultiplier, Spring* rotSpring, Spring* posSpring) const;
};

}  // namespace Vardex
