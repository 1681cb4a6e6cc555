/*
 * Runs the player's death and respawn from a health listener. A health of 0 leads through Die to
 * the death steps, the camera's move onto the head and a delayed routine, which either reloads the
 * scene or calls Respawn. Awake records the camera and head poses while both are still in place,
 * and Respawn puts them back. The same three disable lists are switched off at death and on again
 * at respawn.
 */
#include "framework/player/PlayerDeath.h"

#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/math/Random.h"
#include "framework/core/ServiceLookup.h"
#include "framework/player/GameManager.h"
#include "framework/player/PostProcessingManager.h"

namespace Vardex {

using engine::Vector3;

namespace {
// Runs one step of the death or the respawn; a failure is logged and the next step still runs.
template <class Step>
void RunStep(const char* what, Step&& step) {
    // Nothing thrown by a step leaves this function, which is what lets the callers run their
    // steps in a fixed order without checks between them.
    try {
        step();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("PlayerDeath: ") + what + " failed: " + e.what());
    } catch (...) {
        engine::Debug::LogError(std::string("PlayerDeath: ") + what + " failed.");
    }
}

constexpr const char* kMissingObject =
    "Check out PlayerDeath for missing references, an object reference was found null!";
constexpr const char* kMissingBehaviour =
    "Check out PlayerDeath for missing references, a behaviour reference was found null!";
constexpr const char* kMissingCollider =
    "Check out PlayerDeath for missing references, a collider reference was found null!";

// Switches every entry of a disable list; a missing entry is skipped, with the warning when one is given.
template <class T, class Switch>
void SwitchAll(const std::vector<engine::Ref<T>>& list, const char* missingWarning, Switch&& change) {
    for (const engine::Ref<T>& entry : list) {
        if (T* target = entry.Get())
            change(*target);
        else if (missingWarning)
            engine::Debug::LogWarning(missingWarning);
    }
}

float RandomTorque() {
    // The result lies between -17.5 and 17.5; a draw of 0.9 gives 0.4 * 35 = 14.
    return (engine::Random::Range(0.0f, 1.0f) - 0.5f) * PlayerDeath::kHeadTorque;
}
}  // namespace

void PlayerDeath::Awake() {
    OnLoad();
    if (engine::GameObject* camera = m_Camera.Get()) {
        // The parent and local pose must be read here, since Die later hangs the camera on the
        // head.
        const engine::Transform& t = camera->GetTransform();
        m_CameraStartParent = t.Parent();
        m_CameraStartRotation = t.LocalRotation();
        m_CameraStartPosition = t.LocalPosition();
    }
    if (engine::Collider* head = m_HeadCollider.Get()) {
        m_HeadHitboxStartPosition = head->GetTransform().LocalPosition();
        m_HeadHitboxStartRotation = head->GetTransform().LocalRotation();
    }
}

void PlayerDeath::OnLoad() {
    if (Vardex::Player* player = Player()) {
        // Removing first keeps a single registration however often OnLoad runs; a second one would
        // run Die twice for one death.
        player->Health.RemoveChangeListener({this, &PlayerDeath::OnHealthChanged});
        player->Health.AddChangeListener({this, &PlayerDeath::OnHealthChanged});
    }
}

void PlayerDeath::OnHealthChanged(float health) {
    // Death is recognised at exactly 0, so code that lowers Health must stop there and not go
    // below.
    if (health != 0.0f) return;
    if (Vardex::Player* player = Player()) Die(*player);
}

void PlayerDeath::Die(Vardex::Player& player) {
    // All death steps share one guard: an exception skips the rest of them, but the camera's fall
    // and the respawn still follow.
    RunStep("the death", [&] { DoDeathSteps(player); });
    RunStep("the camera's fall", [&] {
        engine::GameObject* camera = m_Camera.Get();
        engine::Collider* head = m_HeadCollider.Get();
        // Keeping the world pose stops the picture from jumping as the camera changes parent.
        if (camera && head) camera->GetTransform().SetParent(&head->GetTransform(), true);
    });
    // A pending respawn is dropped first, so a second death restarts the full delay instead of
    // leaving two routines running.
    StopRoutine("Respawn");
    StartRoutine(RespawnAfterDelay(), "Respawn");
}

void PlayerDeath::DoDeathSteps(Vardex::Player& player) {
    m_DeathAudio.Play(ItemSelection::Method::Random, m_AudioSource.Get(), 1.0f);
    SwitchAll(m_ObjectsToDisable, kMissingObject, [](engine::GameObject& o) { o.SetActive(false); });
    SwitchAll(m_BehavioursToDisable, kMissingBehaviour, [](engine::Behaviour& b) { b.SetEnabled(false); });
    SwitchAll(m_CollidersToDisable, kMissingCollider, [](engine::Collider& c) { c.SetEnabled(false); });
    // The order matters: the head returns to its recorded pose, then becomes non-kinematic, and
    // then is pushed, because a kinematic body does not respond to forces.
    RestoreHeadPose();
    SetHeadAlive(false);
    if (engine::Rigidbody* body = m_HeadRigidbody.Get()) {
        body->AddForce(player.Velocity.Get() * 0.5f);
        body->AddRelativeTorque(Vector3{RandomTorque(), RandomTorque(), RandomTorque()});
    }
    if (auto* post = ServiceOrWarn<PostProcessingManager>("PostProcessingManager")) post->DoDeathAnim();
    // Sent last, so listeners find the body already switched off and the head released.
    player.Death.Send();
}

// A living head is a trigger on a kinematic body that rides with the player; a dead one falls.
void PlayerDeath::SetHeadAlive(bool alive) {
    if (engine::Collider* head = m_HeadCollider.Get()) head->SetIsTrigger(alive);
    if (engine::Rigidbody* body = m_HeadRigidbody.Get()) body->SetIsKinematic(alive);
}

void PlayerDeath::RestoreHeadPose() {
    if (engine::Collider* head = m_HeadCollider.Get()) {
        head->GetTransform().SetLocalPosition(m_HeadHitboxStartPosition);
        head->GetTransform().SetLocalRotation(m_HeadHitboxStartRotation);
    }
}

engine::Routine PlayerDeath::RespawnAfterDelay() {
    co_await engine::Seconds{m_RespawnDuration};
    // Looked up after the wait, as the player may have gone in the meantime.
    Vardex::Player* player = Player();
    if (!player) co_return;
    if (m_RestartSceneOnRespawn) {
        // Without a GameManager the player comes back in place instead.
        if (auto* game = ServiceOrWarn<GameManager>("GameManager")) {
            // The reload takes the place of the in-place restore, so Respawn is skipped and its
            // message is not sent.
            game->StartGame(-1);
            co_return;
        }
    }
    Respawn(*player);
}

void PlayerDeath::Respawn(Vardex::Player& player) {
    // The player is moved while the colliders in the disable list are still off; they come back on
    // in a later step.
    RunStep("placing the player", [] {
        if (auto* game = ServiceOrWarn<GameManager>("GameManager")) game->SetPlayerPosition();
    });
    RunStep("restoring the camera", [&] {
        if (engine::GameObject* camera = m_Camera.Get()) {
            engine::Transform& t = camera->GetTransform();
            // The parent comes first because the recorded rotation and position are relative to
            // it.
            t.SetParent(m_CameraStartParent.Get(), false);
            t.SetLocalRotation(m_CameraStartRotation);
            t.SetLocalPosition(m_CameraStartPosition);
        }
    });
    RunStep("restoring the head", [&] {
        // The body is made kinematic before the pose is written, so physics no longer drives the
        // head away from it.
        SetHeadAlive(true);
        RestoreHeadPose();
    });
    RunStep("restoring the colours", [] {
        if (auto* post = PostProcessingManager::Instance()) post->RestoreDefaultProfile();
    });
    RunStep("switching the body back on", [&] {
        // Missing entries pass silently here since the death already warned about them. Entries
        // that were off before the death are switched on too.
        SwitchAll(m_ObjectsToDisable, nullptr, [](engine::GameObject& o) { o.SetActive(true); });
        SwitchAll(m_BehavioursToDisable, nullptr, [](engine::Behaviour& b) { b.SetEnabled(true); });
        SwitchAll(m_CollidersToDisable, nullptr, [](engine::Collider& c) { c.SetEnabled(true); });
    });
    RunStep("clearing the input", [&] { player.MoveInput.Set(engine::Vector2::zero); });
    // OnHealthChanged also hears this and returns, as the value is not 0. MouseLook turns the view
    // again once health is above 0.
    RunStep("restoring the health", [&] { player.Health.Set(LivingEntity::kMaxHealth); });
    RunStep("restoring the stamina", [&] { player.Stamina.Set(Vardex::Player::kMaxStamina); });
    // Comes last so that listeners see the player placed, switched on and refilled.
    RunStep("the respawn message", [&] { player.Respawn.Send(); });
}

}  // namespace Vardex
