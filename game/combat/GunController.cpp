/*
 * Takes a shot in two steps. Fire stores the target and StartShot plays the animation, sets isFire
 * and clears CanFire, which EnableFiring restores after FireRate seconds. The animation calls
 * FireFX by name, and that takes the round, shows the effects, then damages and clears the stored
 * target. An empty magazine leads to Reload, which goes through GunAnimator: it holds isReloading
 * for the length of the reload and ends with RestorMagasine. Damage boosts are counted, and
 * DamageAmount is worked out from ownDamage_ at each change.
 */
#include "game/combat/GunController.h"

#include <limits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "engine/math/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/combat/ExplosiveBarrel.h"
#include "game/combat/GunAnimator.h"
#include "game/combat/PlayerVibrationManager.h"
#include "game/combat/ZombieHitHead.h"
#include "game/combat/ZombieNPC.h"

namespace {

// The animations call these by name.
const bool registered[] = {
    engine::Messages::Register<&GunController::FireFX>("FireFX"),
    engine::Messages::Register<&GunController::PlayReloadSoundOne>("PlayReloadSoundOne"),
    engine::Messages::Register<&GunController::PlayReloadSoundTwo>("PlayReloadSoundTwo"),
    engine::Messages::Register<&GunController::PlayReloadSoundThree>("PlayReloadSoundThree"),
    engine::Messages::Register<&GunController::Reload>("Reload"),
};

constexpr float kRecoilPerShot = 0.1f;
// Settling back runs at half the kick's rate: 5 against 10 with the default recoilSpeed.
constexpr float kRestSpeedFactor = 0.5f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}

}  // namespace

std::string GunController::AmmoText(float rounds) {
    return engine::FormatShortest(rounds) + " / \xE2\x88\x9E";
}

// OnDisable clears isFire but not CanFire. The reload started here sets CanFire again through
// PlayReloadAnimation, so a gun hidden in the middle of a shot can fire once it is back.
void GunController::OnEnable() {
    Reload();
}

void GunController::OnDisable() {
    // The routines end with the hidden object, so their end steps are taken here: the fire-rate wait
    // would leave isFire set, the flash and the hit marker would stay on.
    isFire = false;
    SetActive(whiteScreen, false);
    SetActive(hitCrosshair, false);
    shootedZombie.Reset();
    zombieHitHead.Reset();
    explosiveBarrel.Reset();
}

void GunController::Update() {
    Recoling();
}

bool GunController::StartShot() {
    // A gun put away (during a grenade's wind-up) cannot run the routine that ends the shot: it would stay
    // "firing" for good.
    if (CurrentBulletCount <= 0 || isFire || !GetGameObject().ActiveInHierarchy()) return false;
    if (::GunAnimator* animator = GunAnimator.Get()) animator->PlayFireAnimation();
    isFire = true;
    CanFire = false;
    StartRoutine(EnableFiring(), "EnableFiring");
    return true;
}

void GunController::Fire(ZombieNPC* zombie, const engine::Vector3& hitPos, ZombieHitHead* head) {
    if (isReloading || !CanFire || CurrentBulletCount <= 0 || isFire) return;
    hitPosition = hitPos;
    shootedZombie = zombie;
    zombieHitHead = head;
    // A shot has one kind of target. FireFX damages whatever is set, so each overload of Fire
    // clears what the other one stores.
    explosiveBarrel.Reset();
    StartShot();
}

void GunController::Fire(ExplosiveBarrel* barrel) {
    if (isReloading) return;
    if (CanFire && CurrentBulletCount > 0 && !isFire) {
        explosiveBarrel = barrel;
        shootedZombie.Reset();
        zombieHitHead.Reset();
        StartShot();
    }
    if (CurrentBulletCount <= 0) {
        // Cleared before Reload, because PlayReloadAnimation sets CanFire to true and clearing it
        // afterwards would undo that.
        CanFire = false;
        Reload();
        // A shotgun's Reload only starts a wait, so the flag is set here at once; the next request
        // then returns at the top and cannot start a second reload.
        isReloading = true;
    }
}

engine::Routine GunController::EnableFiring() {
    co_await engine::Seconds{FireRate};
    isFire = false;
    // This can come due during a reload; isReloading still blocks Fire then.
    CanFire = true;
}

void GunController::Idle() {
    if (::GunAnimator* animator = GunAnimator.Get()) animator->PlayIdleAnimation();
    // This does not shorten the time between shots, as CanFire stays false until EnableFiring or a
    // reload sets it.
    isFire = false;
}

void GunController::Reload() {
    if (isShootgun) {
        StartRoutine(ReloadShotgun(), "ReloadShotgun");
    } else if (::GunAnimator* animator = GunAnimator.Get()) {
        animator->PlayReloadAnimation();
    }
}

engine::Routine GunController::ReloadShotgun() {
    // Lets the shot sound play out before the reload animation starts; without a sound the wait is
    // 0.
    co_await engine::Seconds{FireSound ? FireSound->Length() : 0.0f};
    if (::GunAnimator* animator = GunAnimator.Get()) animator->PlayReloadAnimation();
}

void GunController::PlaySound(const engine::AudioClipPtr& clip) {
    engine::AudioSource* source = GunSoundSrc.Get();
    if (!source) return;
    source->clip = clip;
    source->Play();
}

void GunController::ShowAmmo() {
    if (engine::Text* label = bulletCount.Get()) label->SetText(AmmoText(CurrentBulletCount));
}

void GunController::FireFX() {
    if (PlayerVibrationManager::isVibrate) engine::Handheld::Vibrate();
    PlaySound(FireSound);
    CurrentBulletCount -= 1;
    recoilTime += kRecoilPerShot;
    Recoling();
    if (CurrentBulletCount <= 0) {
        CanFire = false;
        Reload();
        isReloading = true;
    }
    ShowAmmo();

    if (engine::GameObject* flareTemplate = BulletFlare.Get()) {
        const engine::Transform* cam = WorldCam.Get();
        flares_.Show(*flareTemplate, BullterFlareParent.Get(),
                     cam ? cam->LocalPosition() : engine::Vector3::zero,
                     cam ? cam->LocalRotation() : flareTemplate->GetTransform().LocalRotation());
    }
    if (engine::GameObject* sprayTemplate = bloodSprayTemplate.Get())
        bloodSprays_.Show(*sprayTemplate, nullptr, hitPosition, sprayTemplate->GetTransform().Rotation(),
                          kBloodSpraySeconds);
    if (engine::GameObject* muzzleTemplate = MuzzleFlash.Get())
        muzzleFlashes_.Show(*muzzleTemplate, MuzzleFlashParent.Get(), engine::Vector3::zero,
                            muzzleTemplate->GetTransform().LocalRotation());
    SetActive(whiteScreen, true);

    // Targets are held by Ref: a zombie or barrel destroyed since the shot started reads as null here.
    if (ZombieNPC* zombie = shootedZombie.Get()) {
        zombie->GetDamage(DamageAmount);
        // A head shot adds double damage to the body damage just dealt: with DamageAmount 10 the
        // zombie takes 10 + 20 = 30.
        if (zombieHitHead) {
            zombie->GetDamage(2 * DamageAmount);
            zombieHitHead.Reset();
            OnHeadShot.Raise();
        }
        shootedZombie.Reset();
    }
    if (ExplosiveBarrel* barrel = explosiveBarrel.Get()) {
        barrel->TakeDamage(static_cast<float>(DamageAmount));
        explosiveBarrel.Reset();
    }

    StartRoutine(ReturnTimeScale(), "ReturnTimeScale");
    hitMarkHide_.Show(*this, hitCrosshair, kHitMarkSeconds);
}

engine::Routine GunController::ReturnTimeScale() {
    co_await engine::RealSeconds{kFlashSeconds};
    SetActive(whiteScreen, false);
}

void GunController::Recoling() {
    engine::Transform* pivot = recoilTransform.Get();
    if (!pivot) return;
    const float dt = engine::Time::DeltaTime();
    // The pivot turns in its parent's frame (the view), so the gun kicks up wherever the player looks.
    if (recoilTime > 0.0f) {
        // Each step covers a share of the angle that is left. With recoilSpeed 10 and a frame of
        // 0.02 s the share is 0.2, so the first step from rest towards -20 degrees turns the pivot
        // by 4.
        pivot->SetLocalRotation(engine::Quaternion::Slerp(
            pivot->LocalRotation(), engine::Quaternion::Euler(maxRecoil_x, 0.0f, 0.0f), dt * recoilSpeed));
        recoilTime -= dt;
    } else {
        // The last kick step can take recoilTime below 0; without this reset the next shot's kick
        // would be shorter.
        recoilTime = 0.0f;
        if (pivot->LocalRotation() == engine::Quaternion::identity) return;  // at rest: nothing to write
        engine::Quaternion next = engine::Quaternion::Slerp(
            pivot->LocalRotation(), engine::Quaternion::identity, dt * recoilSpeed * kRestSpeedFactor);
        // Slerp only approaches the rest pose, so the last bit is snapped; otherwise the at-rest
        // test above might not be met for many frames.
        if (engine::Quaternion::Angle(next, engine::Quaternion::identity) < 0.01f)
            next = engine::Quaternion::identity;
        pivot->SetLocalRotation(next);
    }
    if (engine::GameObject* model = weapon.Get()) {
        engine::Transform& t = model->GetTransform();
        // Only the pitch follows the pivot; the model keeps its own y and z angles.
        const engine::Vector3 own = t.LocalEulerAngles();
        t.SetLocalEulerAngles({pivot->LocalEulerAngles().x, own.y, own.z});
    }
}

void GunController::PlayReloadSoundOne() {
    PlaySound(ReloadSoundOne);
}
void GunController::PlayReloadSoundTwo() {
    PlaySound(ReloadSoundTwo);
}
void GunController::PlayReloadSoundThree() {
    PlaySound(ReloadSoundThree);
}

void GunController::RestorMagasine() {
    CurrentBulletCount = static_cast<float>(BulletCount);
    ShowAmmo();
}

void GunController::DoubleDamage() {
    DamageAmount *= 2;
}

void GunController::UnDoubleDamage() {
    DamageAmount /= 2;
}

void GunController::SetGunPower(int32_t ammo, int32_t damage, float firerate) {
    BulletCount = ammo;
    DamageAmount = damage;
    FireRate = firerate;
    CurrentBulletCount = static_cast<float>(ammo);
    // Recorded as the unboosted value before the boosts are applied again: a new damage of 15 with
    // one boost running gives 30.
    ownDamage_ = damage;
    ApplyBoosts();
}

void GunController::BeginDamageBoost() {
    // Only the first boost records the gun's own damage, since a later one would record a doubled
    // value. Two boosts on 10 give 40.
    if (damageBoosts_ == 0) ownDamage_ = DamageAmount;
    ++damageBoosts_;
    ApplyBoosts();
}

void GunController::EndDamageBoost() {
    if (damageBoosts_ == 0) return;
    --damageBoosts_;
    ApplyBoosts();
}

void GunController::ApplyBoosts() {
    if (damageBoosts_ == 0) {
        // 0 means that no own damage has been recorded, so DamageAmount is left alone.
        if (ownDamage_ != 0) DamageAmount = ownDamage_;
        return;
    }
    // Doubled in 64 bits and capped, so many boosts cannot overflow: 1500000000 doubled is
    // 3000000000, which becomes 2147483647.
    int64_t boosted = ownDamage_;
    for (int i = 0; i < damageBoosts_ && boosted < std::numeric_limits<int32_t>::max(); ++i) boosted *= 2;
    DamageAmount = static_cast<int32_t>(
        boosted > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : boosted);
}
