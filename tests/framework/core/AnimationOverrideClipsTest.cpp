// The override clips record: what it builds for the animator.

#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/AnimatorController.h"
#include "framework/core/AnimationOverrideClips.h"

namespace Vardex {
namespace {

TEST(AnimationOverrideClipsTest, BuildsAnOverrideOfTheBaseWithEveryPairInOrder) {
    auto idle = std::make_shared<engine::AnimationClip>("Idle");
    auto fire = std::make_shared<engine::AnimationClip>("Fire");
    auto pistolFire = std::make_shared<engine::AnimationClip>("PistolFire");
    auto rifleFire = std::make_shared<engine::AnimationClip>("RifleFire");
    auto arms = std::make_shared<engine::AnimatorController>("Arms");
    engine::AnimatorControllerLayer& layer = arms->AddLayer("Base");
    arms->AddState(layer, "Idle", idle);
    arms->AddState(layer, "Fire", fire);
    // Asserted, not merely expected: the slot checks below say nothing about a base that failed to
    // finalize.
    ASSERT_EQ(arms->Finalize(), "");

    // Two pairs name fire, so slot 1 ends as rifleFire once the pairs are applied in order; idle
    // is paired with null, which leaves slot 0 alone. Clips() still reports three pairs, so the
    // record keeps the duplicate and the null replacement as given.
    AnimationOverrideClips clips{arms, {{fire, pistolFire}, {fire, rifleFire}, {idle, nullptr}}};
    EXPECT_EQ(clips.Controller(), arms);
    EXPECT_EQ(clips.Clips().size(), 3u);
    auto controller = clips.MakeOverrideController("Rifle");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Name(), "Rifle");
    EXPECT_EQ(controller->Base(), arms);
    const int idleSlot = 0, fireSlot = 1;  // clip slots in the order states first use them
    EXPECT_EQ(controller->ClipAt(fireSlot), rifleFire.get()) << "a later pair for the same clip wins";
    EXPECT_EQ(controller->ClipAt(idleSlot), idle.get()) << "no replacement keeps the original";

    // A default record has no base, and the builder answers with null, so callers have to check
    // the result before using it.
    EXPECT_EQ(AnimationOverrideClips{}.MakeOverrideController(), nullptr) << "no base controller";
}

}  // namespace
}  // namespace Vardex
