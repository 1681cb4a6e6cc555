#pragma once
// One gun in the player's hands. The gun never fires on a button: the shot ray (GunRayCast) asks it to
// fire while the view rests on a zombie or an explosive barrel, and to go idle when it sees nothing. The
// controller gates shots by fire rate and ammunition, reloads, and, at the moment the "Fire" animation
// marks (FireFX), delivers the shot: sound, vibration, flares, blood, a 0.02 s white flash in real time,
// the hit marker, recoil, and the damage to what was aimed at when the shot started.
//
// A shot takes its targets when it starts, and only then; a request that starts no shot leaves them
// alone, so a later body shot never deals an earlier head shot's damage and a barrel no longer aimed at
// is not hit. Hiding the gun clears the shot under way, the flash and the marker.

#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"
#include "game/combat/EffectPool.h"
#include "game/combat/PendingHide.h"
#include "game/flow/RouteGun.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

class GunAnimator;
class ZombieNPC;
class ZombieHitHead;
class ExplosiveBarrel;

class GunController : public RouteGun {
public:
    engine::Ref<engine::Transform> WorldCam;
    int32_t BulletCount = 12;
    int32_t DamageAmount = 10;
    float FireRate = 0.2f;
    float CurrentBulletCount = 0.0f;
    engine::Ref<::GunAnimator> GunAnimator;
    engine::Ref<engine::Transform> BullterFlareParent;
    engine::Ref<engine::Transform> MuzzleFlashParent;
    engine::Ref<engine::GameObject> BulletFlare;
    engine::Ref<engine::GameObject> MuzzleFlash;
    engine::Ref<engine::AudioSource> GunSoundSrc;
    engine::AudioClipPtr FireSound;
    engine::AudioClipPtr ReloadSoundOne;
    engine::AudioClipPtr ReloadSoundTwo;
    engine::AudioClipPtr ReloadSoundThree;
    engine::Ref<engine::Text> bulletCount;
    engine::Ref<engine::GameObject> whiteScreen;
    engine::Ref<engine::GameObject> hitCrosshair;
    engine::Ref<engine::Transform> recoilTransform;
    engine::Ref<engine::GameObject> weapon;
    float maxRecoil_x = -20.0f;
    float recoilSpeed = 10.0f;
    float recoilTime = 0.0f;
    bool isFire = false;
    bool isReloading = false;
    bool CanFire = false;
    bool isShootgun = false;
    bool isLocked = false;
    engine::Ref<ZombieNPC> shootedZombie;
    engine::Ref<ZombieHitHead> zombieHitHead;
    engine::Vector3 hitPosition;
    engine::Ref<ExplosiveBarrel> explosiveBarrel;
    engine::Ref<engine::GameObject> bloodSprayTemplate;

    // Raised when a shot lands on a zombie's head (for the run's statistics; nothing in the fight listens).
    static inline engine::Event<> OnHeadShot;

    static constexpr float kFlashSeconds = 0.02f;    // real time
    static constexpr float kHitMarkSeconds = 0.85f;  // game time
    static constexpr float kBloodSpraySeconds = 2.0f;

    void OnEnable() override;
    void OnDisable() override;
    // The recoil is a per-frame step: it kicks while recoil is owed and settles back to rest after.
    void Update() override;

    void Fire(ExplosiveBarrel* barrel);
    void Fire(ZombieNPC* zombie, const engine::Vector3& hitPos, ZombieHitHead* head);
    void Idle();
    void Reload() override;
    void FireFX();
    void Recoling();
    void PlayReloadSoundOne();
    void PlayReloadSoundTwo();
    void PlayReloadSoundThree();
    void RestorMagasine();
    int32_t GetDamageAmount() const { return DamageAmount; }
    void DoubleDamage();
    void UnDoubleDamage();
    void SetGunPower(int32_t ammo, int32_t damage, float firerate);

    // A damage boost (GunRayCast::DoubleDamageForTime) on this gun: each running boost doubles the gun's
    // own damage; the end of one halves it again, never below the gun's own value, and an upgrade applied
    // meanwhile keeps the boosts.
    void BeginDamageBoost();
    void EndDamageBoost();
    int DamageBoosts() const { return damageBoosts_; }

    // "11 / ∞"
    static std::string AmmoText(float rounds);

private:
    bool StartShot();
    void PlaySound(const engine::AudioClipPtr& clip);
    void ShowAmmo();
    void ApplyBoosts();
    engine::Routine EnableFiring();
    engine::Routine ReturnTimeScale();
    engine::Routine ReloadShotgun();

    EffectPool flares_;
    EffectPool muzzleFlashes_;
    EffectPool bloodSprays_;
    PendingHide hitMarkHide_;
    int32_t ownDamage_ = 0;  // the damage without boosts
    int damageBoosts_ = 0;
};
