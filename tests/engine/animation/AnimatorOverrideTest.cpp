// Override controllers: the base's states and parameters with some clips swapped, installed at run time.

#include "AnimationTestKit.h"
#include "engine/animation/AnimatorOverrideController.h"
#include "engine/core/Debug.h"

namespace animtest {
namespace {

// The tests lay override controllers over the small state machine built by Arms, then either play
// them on a rig or query them directly. An override shares the base's state machine and only
// answers differently when asked for the clip in a given slot. Clips to replace are identified by
// pointer, which is why Arms keeps its clips as fields beside the controller. Events, curves and
// clip lengths differ between original and replacement, so what a rig hears and reports tells
// which clip it plays.
constexpr float kStep = 0.125f;

class AnimatorOverrideTest : public AnimationTest {};

// The clips are created by their member initializers, before the constructor body hands them to
// the controller. "Fire" names a trigger, a state and a clip at once; overrides refer to the clip.
struct Arms {
    std::shared_ptr<AnimationClip> idle = MarkedClip("Idle", 1.0f, true, {});
    std::shared_ptr<AnimationClip> fire = MarkedClip("Fire", 1.0f, false, {{0.0f, "base fire"}});
    std::shared_ptr<AnimationClip> reload = MarkedClip("Reload", 2.0f, false, {});
    std::shared_ptr<AnimatorController> controller;
    Arms() {
        controller = std::make_shared<AnimatorController>("Arms");
        controller->AddTrigger("Fire").AddFloat("Fire Speed", 1.0f);
        AnimatorControllerLayer& layer = controller->AddLayer("Base");
        AnimatorStateTransition toFire;
        toFire.destination = "Fire";
        toFire.conditions.push_back(AnimatorCondition{"Fire", AnimatorConditionMode::If, 0.0f, -1});
        controller->AddState(layer, "Idle", idle).transitions.push_back(toFire);
        // The state takes its speed from this parameter, whose default of 1 leaves the clip at its
        // normal pace.
        controller->AddState(layer, "Fire", fire).speedParameter = "Fire Speed";
        controller->AddState(layer, "Reload", reload);
        Finalized(controller);
    }
};

TEST_F(AnimatorOverrideTest, AnOverrideSwapsClipsAndKeepsStateNames) {
    Arms arms;
    auto pistolFire = MarkedClip("PistolFire", 0.25f, false, {{0.0f, "pistol fire"}});
    pistolFire->SetCurve("", AnimatedProperty::LocalPositionZ, AnimationCurve{Keyframe{0.0f, -0.1f}});
    auto pistol = std::make_shared<AnimatorOverrideController>(
        arms.controller, std::vector<ClipOverride>{{arms.fire, pistolFire}}, "Pistol");
    // The very same object, not a copy.
    EXPECT_EQ(&pistol->StateMachine(), arms.controller.get());

    Rig rig = MakeRig(pistol, "Pistol");
    // Plays the base controller directly alongside the override, to show that swapping a clip
    // leaves the base untouched.
    Rig plain = MakeRig(arms.controller, "Plain");
    Engine::Step(kStep);
    rig.animator->SetTrigger("Fire");
    plain.animator->SetTrigger("Fire");
    Engine::StepFrames(2, kStep);
    const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Fire"));
    // The state keeps its name but reports the replacement's length, 0.25 s instead of 1 s.
    EXPECT_FLOAT_EQ(info.length, 0.25f);
    EXPECT_EQ(rig.log->Names(), (std::vector<std::string>{"pistol fire"}));
    EXPECT_FLOAT_EQ(rig.object->GetTransform().LocalPosition().z, -0.1f);
    EXPECT_EQ(plain.log->Names(), (std::vector<std::string>{"base fire"}));
    EXPECT_FLOAT_EQ(plain.object->GetTransform().LocalPosition().z, 0.0f);
}

TEST_F(AnimatorOverrideTest, InstallingAnOverrideOfTheCurrentControllerKeepsStatesAndParameters) {
    // An equipment item installs its overrides on the arms while they play.
    Arms arms;
    Rig rig = MakeRig(arms.controller);
    rig.animator->Play("Reload");
    rig.animator->SetFloat("Fire Speed", 2.0f);
    // 4 x 0.125 = 0.5 s of the 2 s clip, so a normalized time of 0.25.
    Engine::StepFrames(4, kStep);
    auto longReload = MarkedClip("LongReload", 4.0f, false, {});
    // The state machine stays the same, so unlike a change to an unrelated controller this does
    // not restart anything.
    rig.animator->SetController(std::make_shared<AnimatorOverrideController>(
        arms.controller, std::vector<ClipOverride>{{arms.reload, longReload}}));
    AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Reload"));
    // The fraction is kept, not the seconds: 0.25 now stands for 1 s into the 4 s clip.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(info.length, 4.0f);
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Fire Speed"), 2.0f);
    Engine::StepFrames(4, kStep);  // 0.5 s of the 4 s replacement
    // 0.25 + 0.5 / 4 = 0.375.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
}

TEST_F(AnimatorOverrideTest, LaterPairsWinAndOverridesStack) {
    Arms arms;
    auto b = Clip("B", 0.5f), c = Clip("C", 0.75f), d = Clip("D", 3.0f);
    // Two pairs name the same clip and the second wins, giving C. A null replacement leaves the
    // base's clip in place.
    auto first = std::make_shared<AnimatorOverrideController>(
        arms.controller, std::vector<ClipOverride>{{arms.fire, b}, {arms.fire, c}, {arms.idle, nullptr}});
    // Slots are numbered by the underlying controller, and its numbers hold for every override
    // stacked on it.
    EXPECT_EQ(first->ClipAt(arms.controller->ClipSlot(arms.fire.get())), c.get());
    EXPECT_EQ(first->ClipAt(arms.controller->ClipSlot(arms.idle.get())), arms.idle.get());
    // An override of an override names the clips of the underlying controller.
    auto second =
        std::make_shared<AnimatorOverrideController>(first, std::vector<ClipOverride>{{arms.reload, d}});
    // Reaches through the first override to the controller at the bottom.
    EXPECT_EQ(&second->StateMachine(), arms.controller.get());
    // Not replaced by the second override, so the answer comes from the first.
    EXPECT_EQ(second->ClipAt(arms.controller->ClipSlot(arms.fire.get())), c.get());
    EXPECT_EQ(second->ClipAt(arms.controller->ClipSlot(arms.reload.get())), d.get());
    // A slot past the end gives null.
    EXPECT_EQ(second->ClipAt(99), nullptr);
}

TEST_F(AnimatorOverrideTest, AnOverrideWithoutABaseIsReportedAndPlaysNothing) {
    // Must exist before the controller does, as the error is logged during construction.
    LogCapture log;
    auto broken =
        std::make_shared<AnimatorOverrideController>(nullptr, std::vector<ClipOverride>{}, "Broken");
    EXPECT_TRUE(log.Contains("Animator override controller 'Broken' has no usable base controller"));
    Rig rig = MakeRig(broken);
    Engine::StepFrames(2, kStep);
    // A controller without a base still offers one layer, so an animator can hold it and run
    // frames, but it has no clip to play.
    EXPECT_EQ(rig.animator->LayerCount(), 1);
    EXPECT_EQ(broken->ClipAt(0), nullptr);
}

}  // namespace
}  // namespace animtest
