/*
 * Drives a zombie from its emergence through chase and attack to death. Start schedules
 * GoToPlayer, which sets isPatrolToPlayer and so lets Update begin choosing between chase and
 * attack by distance. GetDamage interrupts either with a reaction, and one of three routines then
 * restores what was interrupted. When health runs out it calls Die, which hands the body to
 * physics and schedules the removal.
 */
#include "game/combat/ZombieNPC.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Messages.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/CustomEventManager.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/WaypointIndicator.h"
#include "game/combat/ZombieRagdollManager.h"
#include "game/flow/PlayerWaypoint.h"

namespace {
// Scheduled calls and animation events reach these by name.
const bool registered[] = {
    engine::Messages::Register<&ZombieNPC::GoToPlayer>("GoToPlayer"),
    engine::Messages::Register<&ZombieNPC::EnableAttack>("EnableAttack"),
    engine::Messages::Register<&ZombieNPC::MakeZombieHitable>("MakeZombieHitable"),
    engine::Messages::Register<&ZombieNPC::DamagePlayer>("DamagePlayer"),
};

constexpr float kLeastWalkSpeed = 1.5f;
constexpr float kMostWalkSpeed = 2.5f;
constexpr const char* kAttackStates[] = {"TZ_aggresive_attack_A", "TZ_aggresive_attack_B",
                                         "TZ_aggresive_bite"};
}  // namespace

void ZombieNPC::Awake() {
    rigidbodies.clear();
    for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>(true))
        rigidbodies.emplace_back(body);
    waypointIndicator = GetComponent<WaypointIndicator>();
}

void ZombieNPC::Start() {
    WalkSpeed = engine::Random::Range(kLeastWalkSpeed, kMostWalkSpeed);
    if (engine::NavMeshAgent* a = agent.Get()) a->speed = WalkSpeed;
    Invoke("GoToPlayer", kEmergeSeconds);
    if (engine::Animator* animator = ZombieAnimator.Get()) animator->SetEnabled(true);
    ZombieRagdollManager::SetLimp(rigidbodies, false);
}

void ZombieNPC::SetPlayerWaypoint(PlayerWaypoint* waypoint) {
    playerWaypoint = waypoint;
}

void ZombieNPC::Play(const char* state) {
    if (engine::Animator* animator = ZombieAnimator.Get()) animator->Play(state);
}

void ZombieNPC::PlayVoice(const engine::AudioClipPtr& clip, bool looped) {
    engine::AudioSource* voice = ZombieSrc.Get();
    if (!voice) return;
    // The voice has one source, so a new clip replaces the one playing: a pain sound ends the
    // looping groan, and BackToIdleVoice has to start it again.
    voice->loop = looped;
    voice->clip = clip;
    voice->Play();
}

void ZombieNPC::Update() {
    if (IsDead) return;
    if (::PlayerHealth* player = PlayerHealth.Get(); player && player->isPlayerDead) {
        Play("TZ_aggresive_idle");
        // Standing idle means standing: the last chase target is not walked to.
        if (engine::NavMeshAgent* a = agent.Get()) a->isStopped = true;
        return;
    }
    if (!isPatrolToPlayer && !isNpcCloseToPlayer) return;  // still climbing out
    engine::Transform* player = playerPos.Get();
    if (!player) return;
    // Tested every frame, so the destination follows a moving player. At the default 1.6 a
    // distance of 1.7 means chase and exactly 1.6 means attack.
    if (engine::Vector3::Distance(GetTransform().Position(), player->Position()) > stopDistance) {
        isPatrolToPlayer = true;
        isNpcCloseToPlayer = false;
        GoToPlayer();
        return;
    }
    isPatrolToPlayer = false;
    isNpcCloseToPlayer = true;
    if (!isAttack) {
        // The damage itself comes from DamagePlayer, called by name; isAttack holds back the next
        // swing until EnableAttack clears it 1.3 seconds later. The index runs from 0 to 2.
        Play(kAttackStates[engine::Random::Range(0, 3)]);
        isAttack = true;
        Invoke("EnableAttack", kAttackSeconds);
    }
}

void ZombieNPC::GoToPlayer() {
    if (IsDead) return;
    engine::NavMeshAgent* a = agent.Get();
    if (a) a->speed = WalkSpeed;
    isHitable = true;
    if (engine::GameObject* hole = holeGround.Get(); hole && hole->ActiveSelf()) hole->SetActive(false);
    if (engine::Transform* player = playerPos.Get(); a && player) a->SetDestination(player->Position());
    // Update calls this on every frame of the chase, so without this test the walk would overwrite
    // the damage animation and the reacting zombie would slide on.
    if (isHited) {
        if (a) a->speed = 0.0f;
    } else {
        Play("TZ_aggresive_walk");
    }
    isPatrolToPlayer = true;
}

void ZombieNPC::EnableAttack() {
    isAttack = false;
}

void ZombieNPC::MakeZombieHitable() {
    isHitable = true;
}

void ZombieNPC::DamagePlayer() {
    if (IsDead) return;
    if (::PlayerHealth* player = PlayerHealth.Get()) player->TakeDamage(HitDamage);
}

void ZombieNPC::GetDamage(int32_t damageAmount) {
    if (!isHitable || IsDead) return;
    // Health of 100 under hits of 40 goes 60, 20, -20; the third falls through to the death steps,
    // which set it to 0. A living zombie that already has no health skips the reaction and dies at
    // once.
    if (ZombieHealth > 0) {
        ZombieHealth -= damageAmount;
        isHited = true;
        Play(engine::Random::Value() < 0.5f ? "TZ_aggresive_damage_A" : "TZ_aggresive_damage_B");
        if (playDamageSound) {
            PlayVoice(DamageSound, false);
            playDamageSound = false;
        }
        // The killing hit takes the head off.
        if (engine::GameObject* head = zombieHead.Get(); ZombieHealth <= 0 && head && head->ActiveSelf())
            head->SetActive(false);
        // Neither flag is set while the zombie climbs out; it can be hit then if MakeZombieHitable
        // was called early.
        if (isPatrolToPlayer)
            StartRoutine(BackToWalk(), "BackToWalk");
        else if (!isNpcCloseToPlayer)
            StartRoutine(BackToIdleSound(), "BackToIdleSound");
        else
            StartRoutine(BackToAttack(), "BackToAttack");
        if (ZombieHealth > 0) return;
    }
    // The killing hit has just started one of these; left running, it would replace the death
    // sound with the groan.
    StopRoutine("BackToIdleSound");
    StopRoutine("BackToWalk");
    StopRoutine("BackToAttack");
    ZombieHealth = 0;
    Die();
    PlayVoice(DieSound, false);
    // Paid here and not in Die, so calling Die directly gives no reward.
    PlayerCurrancy::AddReward(ZombieDeadCurrancy);
    if (PlayerCurrancy* wallet = playerCurrancy.Get()) wallet->ShowReward();
}

// The pain clip's length sets how long a hit reaction lasts; without a clip the wait is zero
// seconds.
float ZombieNPC::HitReactionSeconds() const {
    return DamageSound ? DamageSound->Length() : 0.0f;
}

void ZombieNPC::BackToIdleVoice() {
    PlayVoice(IdleSound, true);
    playDamageSound = true;
}

engine::Routine ZombieNPC::BackToWalk() {
    if (IsDead) co_return;
    co_await engine::Seconds{HitReactionSeconds()};
    BackToIdleVoice();
    engine::NavMeshAgent* a = agent.Get();
    if (engine::Transform* player = playerPos.Get(); a && player) a->SetDestination(player->Position());
    Play("TZ_aggresive_walk");
    if (a) a->speed = WalkSpeed;
    isHited = false;
}

engine::Routine ZombieNPC::BackToIdleSound() {
    if (IsDead) co_return;
    co_await engine::Seconds{HitReactionSeconds()};
    BackToIdleVoice();
    isHited = false;
}

engine::Routine ZombieNPC::BackToAttack() {
    if (IsDead) co_return;
    co_await engine::Seconds{HitReactionSeconds()};
    BackToIdleVoice();
    Play("TZ_aggresive_idle");
    isHited = false;
}

void ZombieNPC::Die() {
    if (IsDead) return;
    if (WaypointIndicator* indicator = waypointIndicator.Get()) indicator->SetEnabled(false);
    CustomEventManager::TriggerSlowMotion();
    if (engine::Animator* animator = ZombieAnimator.Get()) animator->SetEnabled(false);
    ZombieRagdollManager::SetLimp(rigidbodies, true);
    // The bones must be limp by now, since kinematic bodies ignore forces. The push runs along the
    // world's forward axis and is equal for each bone, so before the joints pull on them light
    // ones start faster: 10 / 2 = 5 m/s for a 2 kg forearm, about 0.67 for a 15 kg chest.
    for (const auto& bone : rigidbodies)
        if (engine::Rigidbody* body = bone.Get())
            body->AddForce(engine::Vector3::forward * kDeathImpulse, engine::ForceMode::Impulse);
    IsDead = true;
    StartRoutine(DieAnimation(), "DieAnimation");
    if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
    if (PlayerWaypoint* stop = playerWaypoint.Get()) stop->CheckIsZombieDead();
}

engine::Routine ZombieNPC::DieAnimation() {
    co_await engine::Seconds{kRemoveAfterSeconds};
    // The 3 seconds above and 7 more here make the 10 before removal.
    engine::Destroy(&GetGameObject(), kRemoveFurtherSeconds);
}
