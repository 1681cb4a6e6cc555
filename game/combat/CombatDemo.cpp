/*
 * Drives the arena's view on a timer without input. Each Update picks one aim point, first the
 * front barrel and later the nearest living zombie, and turns the view toward it by a limited
 * angle. The grenade is thrown once, after which thrown_ switches the aim from feet to heads.
 */
#include "game/combat/CombatDemo.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "game/combat/CombatArena.h"
#include "game/combat/ExplosiveBarrel.h"
#include "game/combat/ThrowableController.h"
#include "game/combat/ZombieNPC.h"

void CombatDemo::Update() {
    CombatArena* a = arena.Get();
    if (!a || !a->camera || !a->player) return;
    elapsed_ += engine::Time::DeltaTime();
    engine::Vector3 aim = a->camera->Position() + a->camera->Forward();
    bool aiming = false;
    // The barrel is aimed at only between barrelAt and grenadeAt, and only until it has exploded;
    // for the rest of that window the view stays still.
    if (elapsed_ >= barrelAt && elapsed_ < grenadeAt && !a->barrels.empty()) {
        if (ExplosiveBarrel* barrel = a->barrels.front().Get(); barrel && !barrel->HasExploded()) {
            aim = barrel->GetTransform().Position();
            aiming = true;
        }
    }
    if (!aiming && elapsed_ >= grenadeAt) {
        // This start value also marks that no target was found, which is tested after the loop.
        float nearest = 1e9f;
        for (const auto& ref : a->zombies) {
            ZombieNPC* zombie = ref.Get();
            if (!zombie || zombie->IsDead) continue;
            const engine::Vector3 p = zombie->GetTransform().Position();
            const float d = engine::Vector3::Distance(p, a->player->Position());
            const engine::Transform* head = zombie->GetTransform().Find("Model/Head");
            // A zombie without a head transform is never chosen.
            if (d < nearest && head) {
                nearest = d;
                // Before the grenade: the feet of the group; after it: the head of the nearest.
                aim = thrown_ ? head->Position() : p + engine::Vector3{0.0f, 0.3f, 0.0f};
            }
        }
        aiming = nearest < 1e9f;
    }
    if (!aiming) return;
    // Turn toward the aim at turnSpeed, as a finger would.
    const engine::Quaternion body = a->player->Rotation();
    // LookAt turns the view at once, so the old rotations are saved first and serve as the start
    // of the limited turn. At 120 degrees per second, a 0.02 s frame turns each by at most 2.4
    // degrees.
    const engine::Quaternion eye = a->camera->LocalRotation();
    a->LookAt(aim);
    const float step = turnSpeed * engine::Time::DeltaTime();
    a->player->SetRotation(engine::Quaternion::RotateTowards(body, a->player->Rotation(), step));
    a->camera->SetLocalRotation(engine::Quaternion::RotateTowards(eye, a->camera->LocalRotation(), step));
    if (!thrown_ && elapsed_ >= grenadeAt) {
        if (ThrowableController* thrower = a->thrower.Get()) thrower->Throw();
        // Set even when there is no thrower, so the aim still moves on to the heads.
        thrown_ = true;
    }
}
