#pragma once
// A small display of the progress toward the next gun: when it starts, it plays the next gun's progress
// animation and counts a percentage label from its start value up to a goal, one count every
// animationTime / goal seconds of game time; at 100 % it enlarges the next gun's picture and hides the
// label 1.5 seconds after the last count. A start at or above the goal shows the goal after one wait; a
// goal of 0 or less shows the goal at once (there is nothing to count).

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

// Also the names of the animator's states.
enum class NextGunProgressAnimations {
    GunProgressTenPercent,
    GunProgressTewentyPercent,
    GunProgressThirtyPercent,
    GunProgressFourtyPercent,
    GunProgressFiftyPercent,
    GunProgressSixtyPercent,
    GunProgressSeventyPercent,
    GunProgressEightyPercent,
    GunProgressNintyPercent,
    GunProgressHundersPercent,
};

const char* StateName(NextGunProgressAnimations animation);

class NextGunProgressUI : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> gunImageAnimator;
    NextGunProgressAnimations nextGunUIAnimation = NextGunProgressAnimations::GunProgressTenPercent;
    engine::Ref<engine::GameObject> NextGunHolder;
    engine::Ref<engine::Text> percentageText;
    int32_t goalPerenctageValue = 0;
    float animationTime = 1.3f;     // seconds for the whole count from 0 to the goal
    float timetochangeText = 0.0f;  // seconds between two counts
    int32_t percantageValue = 0;

    static constexpr float kEnlargedScale = 1.81f;
    static constexpr float kEnlargeSeconds = 1.3f;
    static constexpr float kHideLabelSeconds = 1.5f;

    void Start() override;

    void AnimateGunProgress();

private:
    void ShowPercentage() const;
    void ReachGoal();
    engine::Routine Count();
    engine::Routine HideLabel();
};
