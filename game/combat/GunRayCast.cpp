/*
 * Turns what the view ray hits into Fire or Idle calls on the active gun. Apart from that,
 * DoubleDamageForTime starts a chain of routines: DoubleDamage waits for the advertisement's
 * placement and begins the boost, and ReturnDamageActiveGun ends it. runningBoosts_ counts boosts
 * across guns and decides when the icon goes.
 */
#include "game/combat/GunRayCast.h"

#include "engine/core/Application.h"
#include "engine/core/Messages.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/ExplosiveBarrel.h"
#include "game/combat/GunController.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/RewardedAds.h"
#include "game/combat/ZombieHitHead.h"
#include "game/combat/ZombieNPC.h"

namespace {
const bool boostRegistered =
    engine::Messages::Register<&GunRayCast::DoubleDamageForTime>("DoubleDamageForTime");
}

void GunRayCast::Update() {
    if (::PlayerHealth* player = PlayerHealth.Get(); player && player->isPlayerDead) return;
    GunRay();
}

void GunRayCast::GunRay() {
    const engine::Transform& eye = GetTransform();
    GunController* gun = PlayerActiveGun.Get();
    if (gun && !gun->GetGameObject().ActiveInHierarchy()) return;  // put away while a grenade is thrown
    if (!engine::Physics::Raycast(eye.Position(), eye.Forward(), hit, RayCastLenght, HitLayer)) {
        // A reloading gun is left alone, because Idle would replace its reload animation.
        if (gun && !gun->isReloading) gun->Idle();
        return;
    }
    engine::Collider* collider = hit.collider.Get();
    if (!collider || !gun) return;
    ExplosiveBarrel* barrel = collider->GetComponent<ExplosiveBarrel>();
    // The zombie is looked for up the hierarchy, the barrel and the head only on the collider's
    // own object. A hit on a head collider can so yield both zombie and head.
    ZombieNPC* zombie = collider->GetComponentInParent<ZombieNPC>();
    ZombieHitHead* head = collider->GetComponent<ZombieHitHead>();
    if (barrel && gun->CanFire) gun->Fire(barrel);
    if (zombie && !zombie->IsDead && gun->CanFire && zombie->isHitable) gun->Fire(zombie, hit.point, head);
}

void GunRayCast::DoubleDamageForTime(float time) {
    if (!engine::Application::IsInternetReachable()) return;
    RewardedAds::Show();
    StartRoutine(DoubleDamage(time), "DoubleDamage");
}

engine::Routine GunRayCast::DoubleDamage(float time) {
    co_await engine::Until{[] { return RewardedAds::Placement() != nullptr; }};
    engine::Ref<GunController> boosted = PlayerActiveGun;
    if (GunController* gun = boosted.Get()) gun->BeginDamageBoost();
    // Counted even without an active gun, to match the decrement in ReturnDamageActiveGun.
    ++runningBoosts_;
    ShowBoost(true);
    StartRoutine(ReturnDamageActiveGun(boosted, time), "ReturnDamageActiveGun");
}

engine::Routine GunRayCast::ReturnDamageActiveGun(engine::Ref<GunController> boosted, float time) {
    // A time of 30 gives 35 seconds.
    co_await engine::Seconds{time + kBoostExtraSeconds};
    if (GunController* gun = boosted.Get()) gun->EndDamageBoost();
    // The icon stays while any boost still runs.
    if (--runningBoosts_ == 0) ShowBoost(false);
}

void GunRayCast::ShowBoost(bool shown) {
    if (!doubleDamageText) return;
    if (engine::GameObject* icon = doubleDamageIcon.Get()) icon->SetActive(shown);
    doubleDamageText->SetActive(shown);
}

void GunRayCast::SetActiveGun(GunController* activeGun) {
    PlayerActiveGun = activeGun;
}
