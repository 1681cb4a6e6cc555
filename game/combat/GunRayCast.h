#pragma once
// The player's trigger finger, on the camera: every frame one ray straight ahead from the centre of the
// view. A living, hittable zombie or an explosive barrel under it makes the active gun fire; empty air
// makes it go idle; anything else (walls, props) leaves the gun as it is. Nothing is cast while the player
// is dead. The damage boost, bought with a rewarded advertisement, doubles the active gun's damage for
// time + 5 seconds of game time; each boost ends on the gun it doubled.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

class GunController;
class PlayerHealth;

class GunRayCast : public engine::Behaviour {
public:
    float RayCastLenght = 100.0f;
    engine::LayerMask HitLayer = ~0;
    engine::RaycastHit hit;
    engine::Ref<GunController> PlayerActiveGun;
    engine::Ref<::PlayerHealth> PlayerHealth;
    engine::Ref<engine::GameObject> doubleDamageIcon;
    engine::Ref<engine::GameObject> doubleDamageText;

    static constexpr float kBoostExtraSeconds = 5.0f;

    void Update() override;

    void GunRay();
    void SetActiveGun(GunController* activeGun);
    void DoubleDamageForTime(float time);
    int RunningBoosts() const { return runningBoosts_; }

private:
    engine::Routine DoubleDamage(float time);
    engine::Routine ReturnDamageActiveGun(engine::Ref<GunController> boosted, float time);
    void ShowBoost(bool shown);
    int runningBoosts_ = 0;
};
