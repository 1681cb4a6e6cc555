#pragma once
// The zombie. It lies dormant (its object inactive) until its stop wakes it, climbs out of its hole for
// 3.3 seconds (not hittable meanwhile), chases the player on the navigation mesh at its own speed, attacks
// about every 1.3 seconds when within reach, and answers every hit with a damage animation and, once per
// burst, a pain sound. On death it falls as a rag doll (every bone turns from an animated kinematic body
// into a dynamic one, joined as before), asks for slow motion, adds its bounty to the level reward,
// switches its indicator off and tells its stop; it is removed 10 seconds later. While the player is dead
// a living zombie stands idle.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/flow/RouteZombie.h"

namespace engine {
class Animator;
class AudioSource;
class NavMeshAgent;
class Rigidbody;
}  // namespace engine

class PlayerHealth;
class PlayerCurrancy;
class PlayerWaypoint;
class WaypointIndicator;

class ZombieNPC : public RouteZombie {
public:
    engine::Ref<engine::NavMeshAgent> agent;
    float WalkSpeed = 2.0f;
    engine::Ref<engine::Transform> playerPos;
    float stopDistance = 1.6f;
    bool isHitable = false;
    float HitDamage = 10.0f;
    int32_t ZombieHealth = 100;
    int32_t ZombieDeadCurrancy = 10;
    engine::Ref<engine::Animator> ZombieAnimator;
    engine::Ref<engine::GameObject> holeGround;
    engine::Ref<engine::AudioSource> ZombieSrc;
    engine::AudioClipPtr IdleSound;
    engine::AudioClipPtr DamageSound;
    engine::AudioClipPtr DieSound;
    engine::Ref<::PlayerHealth> PlayerHealth;
    engine::Ref<PlayerCurrancy> playerCurrancy;
    bool IsDead = false;
    bool playDamageSound = true;
    bool isPatrolToPlayer = false;
    bool isNpcCloseToPlayer = false;
    engine::Ref<engine::GameObject> zombieHead;
    engine::Ref<PlayerWaypoint> playerWaypoint;
    std::vector<engine::Ref<engine::Rigidbody>> rigidbodies;
    engine::Ref<WaypointIndicator> waypointIndicator;
    bool isAttack = false;
    bool isHited = false;

    static constexpr float kEmergeSeconds = 3.3f;
    static constexpr float kAttackSeconds = 1.3f;
    static constexpr float kDeathImpulse = 10.0f;
    static constexpr float kRemoveAfterSeconds = 3.0f;
    static constexpr float kRemoveFurtherSeconds = 7.0f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void GetDamage(int32_t damageAmount);
    void Die();
    void GoToPlayer();
    void EnableAttack();
    void MakeZombieHitable();
    void DamagePlayer();
    void SetZombieHead(engine::GameObject* head) { zombieHead = head; }
    void SetPlayerWaypoint(PlayerWaypoint* waypoint) override;

private:
    void Play(const char* state);
    void PlayVoice(const engine::AudioClipPtr& clip, bool looped);
    void SetRagdollLimp(bool limp);
    // The end step every hit-reaction routine shares.
    void BackToIdleVoice();
    engine::Routine BackToWalk();
    engine::Routine BackToIdleSound();
    engine::Routine BackToAttack();
    engine::Routine DieAnimation();
    float HitReactionSeconds() const;
};
