/*
 * Turns a thrown object into a delayed explosion in two guarded steps. The first collision
 * schedules Explode by name, and targetHit keeps later bounces from scheduling it again. exploded_
 * guards the second step, so calling Explode directly before the timer runs out still gives a
 * single explosion.
 */
#include "game/combat/ProjectileAddons.h"

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Messages.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/combat/Explosion.h"
#include "game/flow/FileHandler.h"
#include "game/flow/PlayerData.h"

namespace {
// Invoke finds the method by this string, so it must match the one used in OnCollisionEnter.
const bool explodeRegistered = engine::Messages::Register<&ProjectileAddons::Explode>("Explode");

// Reads the file at each explosion, so a changed switch counts from the next one; with no record
// the default applies.
bool SoundSwitchedOn() {
    const std::optional<PlayerData> record =
        FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName);
    return record ? record->isSoundEnable : PlayerData{}.isSoundEnable;
}
}  // namespace

// A thrown copy starts unarmed, with its own scratch list.
ProjectileAddons::ProjectileAddons(const ProjectileAddons& other)
    : engine::Behaviour(other),
      DamageAmount(other.DamageAmount),
      TimeToExplode(other.TimeToExplode),
      TimeToDestroy(other.TimeToDestroy),
      projectileMesh(other.projectileMesh),
      ExplodeEffect(other.ExplodeEffect),
      projectileSrc(other.projectileSrc),
      explodeSound(other.explodeSound),
      explodeRange(other.explodeRange) {}

void ProjectileAddons::Start() {
    _rb = GetComponent<engine::Rigidbody>();
}

void ProjectileAddons::OnCollisionEnter(const engine::Collision&) {
    if (targetHit) return;
    targetHit = true;
    Invoke("Explode", TimeToExplode);
}

void ProjectileAddons::Explode() {
    if (exploded_) return;
    exploded_ = true;
    if (engine::GameObject* effectTemplate = ExplodeEffect.Get()) {
        // The effect becomes a child of the grenade and is removed with it, so TimeToDestroy also
        // limits how long it can play.
        if (engine::GameObject* effect = engine::Instantiate(effectTemplate, &GetTransform())) {
            effect->GetTransform().SetLocalPosition(engine::Vector3::zero);
            effect->GetTransform().SetRotation(engine::Quaternion::identity);
        }
    }
    Explosion::Gather(GetTransform().Position(), explodeRange, inRange_);
    for (engine::Collider* collider : inRange_) {
        if (engine::Rigidbody* body = collider->GetComponent<engine::Rigidbody>())
            body->AddExplosionForce(kPushForce, body->Position(), kPushRadius, kPushUpwards);
        // Also runs for colliders that have no rigid body to push.
        Explosion::Hit(*collider, DamageAmount);
    }
    if (SoundSwitchedOn())
        if (engine::AudioSource* source = projectileSrc.Get(); source && explodeSound)
            source->PlayOneShot(explodeSound);
    // Only the mesh goes now; destroying the object at once would take the effect with it.
    if (engine::MeshRenderer* mesh = projectileMesh.Get()) mesh->SetEnabled(false);
    OnExploding.Raise();
    engine::Destroy(&GetGameObject(), TimeToDestroy);
}
