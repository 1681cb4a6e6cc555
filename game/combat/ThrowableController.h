#pragma once
// The grenade thrower. A throw (the button, or ThrowKey) hides the gun and shows the grenade in the hand;
// 0.65 seconds later the grenade leaves toward the point under the view's centre, and the next throw is
// allowed throwCooldown seconds after that. No throw while the player walks between stops, while a throw
// or its cooldown runs, or with no grenade left, whichever way it is asked for. Used-up grenades can be
// earned back by watching a rewarded advertisement.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/input/KeyCode.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class GunController;
class PlayerWaypointsManager;

class ThrowableController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> cam;
    engine::Ref<engine::Transform> attackPoint;
    engine::Ref<engine::GameObject> objectToThrow;
    int32_t totalThrowAmount = 3;
    float throwCooldown = 2.0f;
    engine::KeyCode ThrowKey = engine::KeyCode::G;
    float throwForce = 10.0f;
    float throwUpwordForce = 3.0f;
    engine::Ref<GunController> activeGunController;
    engine::Ref<engine::GameObject> throwGranade;
    bool readyToThrow = false;
    engine::Ref<engine::Image> throwSliderImg;
    engine::Ref<::PlayerWaypointsManager> PlayerWaypointsManager;
    engine::Ref<engine::GameObject> throwGranadeButtonUI;
    engine::Ref<engine::GameObject> getGranadeButtonRewardUI;
    engine::Ref<engine::GameObject> GranadeCountdown;
    engine::Ref<engine::Text> grenadeCountText;

    static constexpr float kWindUpSeconds = 0.65f;
    static constexpr float kAimDistance = 100.0f;

    void Start() override;
    void Update() override;

    void Throw();
    void ThrowGranade();
    void ResetThrow();
    void SetActiveGun(GunController* activeGun);
    void SetThrowableForce();
    void GetGrenade(int32_t grenadeCount);
    void GetFreeGrenade();
    void GetFreeRewardGrenadeCount(int32_t count);

    // The unit direction from the throw point to where the view's centre ray hits (the view's forward when
    // it hits nothing; zero when the hit is at the throw point).
    engine::Vector3 AimDirection() const;

private:
    void ShowCount();
    void ShowGun(bool shown);
    engine::Routine WaitForGrantedGrenades(int32_t count);
};
