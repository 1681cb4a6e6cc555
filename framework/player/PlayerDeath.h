#pragma once
// The player's death and respawn. When health reaches 0 the player's body is switched off, the head
// becomes a tumbling physical body that the camera follows, the colour drains from the picture and Death
// is sent; m_RespawnDuration seconds later the player comes back at a spawn point (or the scene reloads,
// with m_RestartSceneOnRespawn), whole again, and Respawn is sent.
//
// Services are optional: without a PostProcessingManager there is no colour effect, and without a
// GameManager the player respawns where it died. Every step of the respawn runs even if an earlier one
// fails, so a failing listener or service can never leave the player dead for good.

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "framework/core/PlayerComponent.h"
#include "framework/core/SoundPlayer.h"

namespace Vardex {

class PlayerDeath : public PlayerComponent {
public:
    // Each torque component of the falling head is (uniform 0 to 1 - 0.5) times this.
    static constexpr float kHeadTorque = 35.0f;

    engine::Ref<engine::GameObject> m_Camera;
    engine::Ref<engine::AudioSource> m_AudioSource;
    SoundPlayer m_DeathAudio;
    std::vector<engine::Ref<engine::GameObject>> m_ObjectsToDisable;
    std::vector<engine::Ref<engine::Behaviour>> m_BehavioursToDisable;
    std::vector<engine::Ref<engine::Collider>> m_CollidersToDisable;
    engine::Ref<engine::Collider> m_HeadCollider;
    engine::Ref<engine::Rigidbody> m_HeadRigidbody;
    float m_RespawnDuration = 5.0f;
    bool m_RestartSceneOnRespawn = false;

    // Listens to health again (after a save system replaced the bus's state).
    void OnLoad();

    void Awake() override;

private:
    void OnHealthChanged(float health);
    void Die(Vardex::Player& player);
    void DoDeathSteps(Vardex::Player& player);
    engine::Routine RespawnAfterDelay();
    void Respawn(Vardex::Player& player);
    void SetHeadAlive(bool alive);
    void RestoreHeadPose();

    engine::Ref<engine::Transform> m_CameraStartParent;
    engine::Quaternion m_CameraStartRotation;
    engine::Vector3 m_CameraStartPosition;
    engine::Vector3 m_HeadHitboxStartPosition;
    engine::Quaternion m_HeadHitboxStartRotation;
};

}  // namespace Vardex
