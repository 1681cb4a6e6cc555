// Playing states by name: continuing, restarting, cross-fading, finding the layer, and what the state
// queries report.

#include "AnimationTestKit.h"
#include "engine/core/Debug.h"

namespace animtest {
namespace {

// Drives an Animator through fixed engine steps and checks what name-based playback leaves on each
// layer. A test builds a Rig from a controller, issues Play or CrossFade, steps the engine and
// reads the result from GetCurrentAnimatorStateInfo. A play request shows in that info at once,
// while the playing time advances with the engine steps. Normalized time is elapsed seconds over
// clip length and is neither wrapped nor capped at 1. The warning tests open a LogCapture before
// the calls whose messages they count.
constexpr float kStep = 0.125f;  // exact in binary, so times add up without round-off

class AnimatorPlayTest : public AnimationTest {};

TEST_F(AnimatorPlayTest, PlayingTheCurrentStateContinuesIt) {
    Rig rig = MakeRig(SimpleController({Clip("Idle", 1.0f, true), Clip("Walk", 2.0f, true)}));
    rig.animator->Play("Walk");
    Engine::StepFrames(4, kStep);  // 0.5 s into a 2 s loop
    // The zombie asks for its walk every frame; the walk must go on, not stand at its first pose.
    for (int i = 0; i < 4; ++i) {
        rig.animator->Play("Walk");
        Engine::Step(kStep);
    }
    const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Walk"));
    // Eight steps make 1 s of the 2 s clip, hence 0.5. Had each Play restarted the state, only the
    // last step would count and this would read 0.0625.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
}

TEST_F(AnimatorPlayTest, PlayingWithANormalizedTimeRestartsThere) {
    Rig rig = MakeRig(SimpleController({Clip("Idle", 1.0f, true), Clip("Hide", 1.0f)}));
    rig.animator->Play("Hide");
    Engine::StepFrames(2, kStep);
    // Passing a time restarts even the state that is already playing; a plain Play would leave the
    // reading at 0.25.
    rig.animator->Play("Hide", 0, 0.0f);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // A panel's default mode shows the end of its hide animation at once.
    rig.animator->Play("Hide", 0, 1.0f);
    Engine::Step(kStep);
    const AnimatorStateInfo info = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Hide"));
    // The step adds 0.125 to the requested 1.0, since time runs on past the end of a clip that
    // does not loop.
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.125f);
}

TEST_F(AnimatorPlayTest, StateInfoReportsNameTimeLengthAndLoop) {
    Rig rig = MakeRig(SimpleController({Clip("Idle", 2.0f, true), Clip("Reload", 1.5f)}));
    Engine::StepFrames(4, kStep);
    AnimatorStateInfo idle = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(idle.IsName("Idle"));
    EXPECT_FLOAT_EQ(idle.normalizedTime, 0.25f);
    EXPECT_FLOAT_EQ(idle.length, 2.0f);
    EXPECT_TRUE(idle.loop);

    rig.animator->Play("Reload");
    Engine::StepFrames(24, kStep);  // 3 s of a 1.5 s clip that does not loop
    AnimatorStateInfo reload = rig.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(reload.IsName("Reload"));
    EXPECT_FLOAT_EQ(reload.normalizedTime, 2.0f);
    EXPECT_FLOAT_EQ(reload.length, 1.5f);
    EXPECT_FALSE(reload.loop);
    // A layer index out of range yields an info that reports itself invalid.
    EXPECT_FALSE(rig.animator->GetCurrentAnimatorStateInfo(5).IsValid());
}

TEST_F(AnimatorPlayTest, LayerMinusOneFindsTheLayerThatHasTheState) {
    auto c = std::make_shared<AnimatorController>("TwoLayers");
    c->AddLayer("Base");
    c->AddLayer("Upper");
    c->AddState(c->EditLayers()[0], "Idle", Clip("Idle", 1.0f, true));
    // The first state added is where a layer starts, and it may have no clip. Starting here means
    // that "Wave" on layer 1 can only come from the Play call below.
    c->AddState(c->EditLayers()[1], "Empty", nullptr);
    c->AddState(c->EditLayers()[1], "Wave", Clip("Wave", 1.0f));
    Finalized(c);
    Rig rig = MakeRig(c);
    rig.animator->Play("Wave");
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(1).IsName("Wave"));
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(rig.animator->GetLayerIndex("Upper"), 1);
    EXPECT_TRUE(rig.animator->HasState(1, "Wave"));
    EXPECT_FALSE(rig.animator->HasState(0, "Wave"));
}

TEST_F(AnimatorPlayTest, UnknownStatesAndLayersWarnOnceAndChangeNothing) {
    Rig rig = MakeRig(SimpleController({Clip("Idle", 1.0f, true), Clip("Fire", 0.5f)}));
    LogCapture log;
    rig.animator->Play("Fier");
    rig.animator->Play("Fier");
    rig.animator->Play("Fire", 3);
    rig.animator->Play("Fire", 0, std::numeric_limits<float>::quiet_NaN());
    // The last call names a valid state and layer, yet its NaN time is enough to refuse the whole
    // request.
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(log.Count("state 'Fier' could not be found"), 1);
    EXPECT_EQ(log.Count("layer 3 does not exist"), 1);
    EXPECT_EQ(log.Count("a normalized time must be a finite number"), 1);
    EXPECT_EQ(log.Lines().size(), 3u);
}

TEST_F(AnimatorPlayTest, CrossFadeRunsBothStatesForItsDuration) {
    Rig rig = MakeRig(SimpleController({Clip("Idle", 1.0f, true), Clip("Walk", 1.0f, true)}));
    Engine::Step(kStep);
    rig.animator->CrossFade("Walk", 0.5f);
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    // The target counts as the current state from the start of the fade, not from its end.
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    Engine::StepFrames(3, kStep);
    EXPECT_TRUE(rig.animator->IsInTransition(0));
    // Asking for the state it is fading to keeps the fade going.
    rig.animator->CrossFade("Walk", 0.5f);
    // The fourth step completes the 0.5 s. Had the second CrossFade started the fade again, it
    // would be only 0.125 s in and still in transition.
    Engine::Step(kStep);
    EXPECT_FALSE(rig.animator->IsInTransition(0));
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
}

TEST_F(AnimatorPlayTest, AnimatorWithoutControllerWarnsOnce) {
    GameObject* go = GameObject::Create("Bare");
    Animator* animator = go->AddComponent<Animator>();
    LogCapture log;
    animator->Play("Idle");
    animator->SetTrigger("hit");
    Engine::Step();
    // Play, SetTrigger and the frame step all meet the missing controller but share one warning.
    EXPECT_EQ(log.Count("Animator on 'Bare' has no controller"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(animator->LayerCount(), 0);
    EXPECT_FALSE(animator->GetCurrentAnimatorStateInfo(0).IsValid());
}

TEST_F(AnimatorPlayTest, UnfinalizedControllerIsRefused) {
    auto c = std::make_shared<AnimatorController>("Raw");
    c->AddState(c->AddLayer("Base"), "Idle", nullptr);
    GameObject* go = GameObject::Create("G");
    Animator* animator = go->AddComponent<Animator>();
    LogCapture log;
    animator->SetController(c);
    // A refused controller is not kept, so the animator behaves as one without a controller.
    EXPECT_EQ(animator->Controller(), nullptr);
    EXPECT_TRUE(log.Contains("the controller 'Raw' was not finalized and is not used"));
}

}  // namespace
}  // namespace animtest
