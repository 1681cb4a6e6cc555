/*
 * Runs a throw as a chain of scheduled calls: Throw starts the wind-up, ThrowGranade launches the
 * grenade and takes it from the stock, and ResetThrow allows the next throw after the cooldown.
 * readyToThrow stays false along the chain, so Throw refuses to begin a second one. The stock also
 * decides which button ResetThrow shows, the one for throwing or the one for earning more, and a
 * granted advertisement adds to it.
 */
#include "game/combat/ThrowableController.h"

#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Messages.h"
#include "engine/input/Input.h"
#include "engine/math/TextFormat.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/GunController.h"
#include "game/combat/RewardedAds.h"
#include "game/flow/PlayerWaypointsManager.h"

namespace {
// Buttons and scheduled calls reach these by name.
const bool registered[] = {
    engine::Messages::Register<&ThrowableController::Throw>("Throw"),
    engine::Messages::Register<&ThrowableController::ThrowGranade>("ThrowGranade"),
    engine::Messages::Register<&ThrowableController::ResetThrow>("ResetThrow"),
    engine::Messages::Register<&ThrowableController::SetThrowableForce>("SetThrowableForce"),
    engine::Messages::Register<&ThrowableController::GetFreeGrenade>("GetFreeGrenade"),
    engine::Messages::Register<&ThrowableController::GetFreeRewardGrenadeCount>("GetFreeRewardGrenadeCount"),
};

// A slider filled to 0.5 gives a throwForce of 5.
constexpr float kSliderForceScale = 10.0f;
constexpr float kSamePoint = 0.00001f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get()) go->SetActive(active);
}
}  // namespace

void ThrowableController::Start() {
    readyToThrow = true;
    ShowCount();
}

void ThrowableController::Update() {
    if (engine::Input::GetKeyDown(ThrowKey)) Throw();
}

void ThrowableController::ShowCount() {
    if (engine::Text* label = grenadeCountText.Get()) label->SetText(engine::FormatInt(totalThrowAmount));
}

void ThrowableController::ShowGun(bool shown) {
    if (GunController* gun = activeGunController.Get()) gun->GetGameObject().SetActive(shown);
}

void ThrowableController::Throw() {
    // The same guards for the button and the key: one grenade per wind-up, never below an empty stock.
    if (!readyToThrow || totalThrowAmount <= 0) return;
    // Leaves before readyToThrow is cleared, so a press while walking costs nothing and the throw
    // works once the walk is over.
    if (::PlayerWaypointsManager* route = PlayerWaypointsManager.Get(); route && route->isWalking()) return;
    readyToThrow = false;
    ShowGun(false);
    SetActive(throwGranade, true);
    Invoke("ThrowGranade", kWindUpSeconds);
}

// The ray starts at the view but the grenade starts at attackPoint, so the direction runs from
// there to the point looked at. With a hit 10 ahead and attackPoint 1 to the right of the view, it
// leans 1 left for every 10 forward.
engine::Vector3 ThrowableController::AimDirection() const {
    const engine::Transform* view = cam.Get();
    if (!view) return engine::Vector3::forward;
    const engine::Vector3 from = attackPoint ? attackPoint->Position() : view->Position();
    engine::RaycastHit aim;
    // With nothing in reach there is no point to aim at, so the throw runs parallel to the view.
    if (!engine::Physics::Raycast(view->Position(), view->Forward(), aim, kAimDistance))
        return view->Forward();
    const engine::Vector3 toHit = aim.point - from;
    // A vector of almost no length has no usable direction; zero leaves just the upward part of
    // the throw.
    return toHit.Magnitude() <= kSamePoint ? engine::Vector3::zero : toHit.Normalized();
}

void ThrowableController::ThrowGranade() {
    SetActive(throwGranadeButtonUI, false);
    SetActive(GranadeCountdown, true);
    if (engine::GameObject* grenadeTemplate = objectToThrow.Get()) {
        const engine::Vector3 at = attackPoint ? attackPoint->Position() : GetTransform().Position();
        const engine::Quaternion facing = cam ? cam->Rotation() : GetTransform().Rotation();
        // As an impulse, the force changes speed by force divided by mass: a grenade twice as
        // heavy leaves half as fast.
        if (engine::GameObject* grenade = engine::Instantiate(grenadeTemplate, at, facing))
            if (auto* body = grenade->GetComponent<engine::Rigidbody>())
                body->AddForce(AimDirection() * throwForce + GetTransform().Up() * throwUpwordForce,
                               engine::ForceMode::Impulse);
    }
    // The stock drops at launch, not at the button press, so the label keeps the old count during
    // the wind-up.
    --totalThrowAmount;
    ShowCount();
    // The cooldown starts at launch, so two throws are at least kWindUpSeconds plus throwCooldown
    // apart.
    Invoke("ResetThrow", throwCooldown);
    SetActive(throwGranade, false);
    ShowGun(true);
}

void ThrowableController::ResetThrow() {
    readyToThrow = true;
    // Uses the count left after the throw: the last grenade takes it from 1 to 0 and brings up the
    // reward button.
    const bool stocked = totalThrowAmount > 0;
    SetActive(throwGranadeButtonUI, stocked);
    SetActive(getGranadeButtonRewardUI, !stocked);
    SetActive(GranadeCountdown, false);
}

void ThrowableController::SetThrowableForce() {
    // Without a slider image throwForce keeps its present value.
    if (engine::Image* slider = throwSliderImg.Get()) throwForce = slider->FillAmount() * kSliderForceScale;
}

void ThrowableController::GetGrenade(int32_t grenadeCount) {
    // Replaces the stock instead of adding to it: holding 3, a call with 5 leaves 5, while a
    // granted reward of 5 would leave 8.
    totalThrowAmount = grenadeCount;
    ShowCount();
}

void ThrowableController::GetFreeGrenade() {
    GetFreeRewardGrenadeCount(1);
}

void ThrowableController::GetFreeRewardGrenadeCount(int32_t count) {
    if (!engine::Application::IsInternetReachable()) return;
    RewardedAds::Show();
    StartRoutine(WaitForGrantedGrenades(count), "WaitForGrantedGrenades");
}

engine::Routine ThrowableController::WaitForGrantedGrenades(int32_t count) {
    co_await engine::Until{&RewardedAds::Granted};
    // Added to the stock as it stands at the grant, so grenades thrown during the wait stay
    // deducted.
    totalThrowAmount += count;
    ShowCount();
    // The button may appear during a cooldown; Throw still refuses until ResetThrow has run.
    SetActive(throwGranadeButtonUI, true);
    SetActive(getGranadeButtonRewardUI, false);
}

void ThrowableController::SetActiveGun(GunController* activeGun) {
    activeGunController = activeGun;
}
