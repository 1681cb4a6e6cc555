#pragma once
// The game's explosion shake on the camera rig: 3 seconds after a grenade, 5 after a barrel (a new
// explosion restarts the shake rather than adding to it); the rig jitters within shakeAmount of its rest
// position and returns to it exactly when the shake is over.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

class CameraShake : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> camTransform;
    float shakeDuration = 0.0f;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    engine::Vector3 originalPos;

    static constexpr float kGrenadeShakeSeconds = 3.0f;
    static constexpr float kBarrelShakeSeconds = 5.0f;

    CameraShake() = default;
    CameraShake(const CameraShake& other);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void ShakeExplode();
    void ShakeExplodeBarrel();

private:
    engine::EventToken grenadeToken_;
    engine::EventToken barrelToken_;
};
