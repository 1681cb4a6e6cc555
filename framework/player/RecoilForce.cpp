/*
 * Jitters the stored forces, scales them by the caller's multiplier and adds them to the given
 * springs.
 */
#include "framework/player/RecoilForce.h"

#include "framework/core/Vector3Utils.h"
#include "framework/player/Spring.h"

namespace Vardex {

void RecoilForce::PlayRecoilForce(float forceMultiplier, Spring* rotSpring, Spring* posSpring) const {
    const ForceJitter& j = JitterForce;
    if (posSpring) {
        // A PosForce of 5 becomes 0.05 before jitter; the multiplier then scales the jittered
        // result.
        const engine::Vector3 force =
            Vector3Utils::JitterVector(PosForce / 100.0f, j.xJitter, j.yJitter, j.zJitter);
        posSpring->AddForce(force * forceMultiplier, Distribution);
    }
    if (rotSpring) {
        const engine::Vector3 force = Vector3Utils::JitterVector(RotForce, j.xJitter, j.yJitter, j.zJitter);
        rotSpring->AddForce(force * forceMultiplier, Distribution);
    }
}

}  // namespace Vardex
