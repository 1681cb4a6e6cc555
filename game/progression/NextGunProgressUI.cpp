/*
 * Counts a percentage label up to a goal while the next gun's animation plays. Start triggers
 * AnimateGunProgress, which works out the wait per count; each Count routine then adds one and
 * starts the next until ReachGoal ends the chain. Progress lives in percantageValue, which the
 * label shows.
 */
#include "game/progression/NextGunProgressUI.h"

#include <array>

#include "engine/animation/Animator.h"
#include "engine/math/TextFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

const char* StateName(NextGunProgressAnimations animation) {
    // The order must match the enum, whose value is the index here.
    static constexpr std::array<const char*, 10> kNames{
        "GunProgressTenPercent",     "GunProgressTewentyPercent", "GunProgressThirtyPercent",
        "GunProgressFourtyPercent",  "GunProgressFiftyPercent",   "GunProgressSixtyPercent",
        "GunProgressSeventyPercent", "GunProgressEightyPercent",  "GunProgressNintyPercent",
        "GunProgressHundersPercent"};
    const auto index = static_cast<std::size_t>(animation);
    return index < kNames.size() ? kNames[index] : "";
}

void NextGunProgressUI::Start() {
    AnimateGunProgress();
}

void NextGunProgressUI::AnimateGunProgress() {
    if (engine::Animator* animator = gunImageAnimator.Get()) animator->Play(StateName(nextGunUIAnimation));
    if (goalPerenctageValue <= 0) {
        timetochangeText = 0.0f;
        ReachGoal();
        return;
    }
    // With 1.3 seconds and a goal of 50, each count waits 0.026 seconds; starting from 30, the 20
    // counts left take 0.52 seconds.
    timetochangeText = animationTime / static_cast<float>(goalPerenctageValue);
    StartRoutine(Count());
}

void NextGunProgressUI::ShowPercentage() const {
    if (engine::Text* label = percentageText.Get()) label->SetText(engine::FormatInt(percantageValue) + "%");
}

void NextGunProgressUI::ReachGoal() {
    // Sets the exact goal, because Count may overshoot: a start of 60 with a goal of 50 shows 61,
    // then 50.
    percantageValue = goalPerenctageValue;
    ShowPercentage();
    if (percantageValue < 100) return;
    if (engine::GameObject* holder = NextGunHolder.Get())
        engine::Tweens::ScaleTo(&holder->GetTransform(), kEnlargedScale, kEnlargeSeconds);
    StartRoutine(HideLabel());
}

engine::Routine NextGunProgressUI::Count() {
    co_await engine::Seconds{timetochangeText};
    ++percantageValue;
    ShowPercentage();
    if (percantageValue < goalPerenctageValue)
        StartRoutine(Count());
    else
        ReachGoal();
}

engine::Routine NextGunProgressUI::HideLabel() {
    co_await engine::Seconds{kHideLabelSeconds};
    if (engine::Text* label = percentageText.Get()) label->GetGameObject().SetActive(false);
}
