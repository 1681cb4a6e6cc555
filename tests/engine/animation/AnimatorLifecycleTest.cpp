// The animator in the frame and in the object's life: phase 7 between Update and LateUpdate, restart on
// re-activation, copies made by Instantiate, and controllers changed at run time.

#include "AnimationTestKit.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"

namespace animtest {
namespace {

// Each test builds a rig, advances whole engine frames in fixed steps and reads back the state,
// its normalized time or the events heard. Two helper components act from inside engine callbacks:
// Shooter samples either side of the animator's turn in a frame, and PlayOnEnable plays a state
// while its object is being activated. ZombieLike's entry state leaves by itself after half a
// second, so being back in "Emerge" later on can only mean a restart. The step is a power of two,
// so summed times are exact and frame counts can be worked out by hand.
constexpr float kStep = 0.125f;

class AnimatorLifecycleTest : public AnimationTest {};

// Plays "Fire" in Update and looks, in LateUpdate, at what the animator did in between.
class Shooter : public Behaviour {
public:
    Animator* animator = nullptr;
    EventLog* log = nullptr;
    bool fire = false;
    size_t heardByLate = 0;
    std::string stateInUpdate;
    void Update() override {
        // Read before the Play below and before the animators run, so this is the state in which
        // the previous frame ended.
        stateInUpdate = std::string(animator->GetCurrentAnimatorStateInfo(0).name);
        if (fire) animator->Play("Fire");
        // Cleared every frame, so setting fire once gives exactly one Play.
        fire = false;
    }
    // The running total since the log was created, not the count for this frame.
    void LateUpdate() override { heardByLate = log->heard.size(); }
};

// "Emerge" lasts four steps of 0.125 s and then moves on to "Idle" without any condition, while
// "Walk" is reached only by an explicit Play. No state or transition uses "Speed"; it is there so
// that tests can see whether parameter values are kept or reset.
std::shared_ptr<AnimatorController> ZombieLike() {
    auto c = std::make_shared<AnimatorController>("Zombie");
    c->AddFloat("Speed", 1.0f);
    AnimatorControllerLayer& layer = c->AddLayer("Base");
    AnimatorStateTransition out;
    out.destination = "Idle";
    // In normalized time: 1.0 is the end of the clip, here 0.5 s in.
    out.exitTime = 1.0f;
    c->AddState(layer, "Emerge", Clip("Emerge", 0.5f)).transitions.push_back(out);
    c->AddState(layer, "Idle", Clip("Idle", 1.0f, true));
    c->AddState(layer, "Walk", Clip("Walk", 1.0f, true));
    layer.defaultState = "Emerge";
    return Finalized(c);
}

TEST_F(AnimatorLifecycleTest, AnimatorsRunAfterUpdateAndBeforeLateUpdate) {
    Rig rig = MakeRig(
        SimpleController({Clip("Idle", 1.0f, true), MarkedClip("Fire", 0.5f, false, {{0.0f, "shot"}})}));
    auto* shooter = rig.object->AddComponent<Shooter>();
    shooter->animator = rig.animator;
    shooter->log = rig.log;
    Engine::Step(kStep);
    // The mark sits at time 0 of "Fire", so it is heard in the very frame that plays the state,
    // provided the animator runs after Update.
    shooter->fire = true;
    Engine::Step(kStep);
    // The shot played in Update was heard before the late calls of the same frame.
    EXPECT_EQ(shooter->heardByLate, 1u);
    // Sampled ahead of Play in the same Update, so the change shows only one frame later.
    EXPECT_EQ(shooter->stateInUpdate, "Idle");
    Engine::Step(kStep);
    EXPECT_EQ(shooter->stateInUpdate, "Fire");
}

TEST_F(AnimatorLifecycleTest, ReactivatingTheObjectRestartsAtTheEntryState) {
    Rig rig = MakeRig(ZombieLike());
    // 5 x 0.125 = 0.625 s, past the 0.5 s of "Emerge".
    Engine::StepFrames(5, kStep);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));  // emerged
    rig.animator->Play("Walk");
    rig.animator->SetFloat("Speed", 3.0f);
    Engine::Step(kStep);
    // No frame runs between the two calls or before the checks, so the restart has to happen
    // inside SetActive and not in the next animator pass.
    rig.object->SetActive(false);
    rig.object->SetActive(true);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Emerge"));
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    // Parameters restart as well: back to the declared default of 1, not the 3 set above.
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Speed"), 1.0f);
}

// Plays a state whenever its object is shown, as the gun starts its reload when it is enabled.
class PlayOnEnable : public Behaviour {
public:
    void OnEnable() override {
        // The animator may not exist yet, since the test below adds this component first.
        if (auto* animator = GetComponent<Animator>()) animator->Play("Walk");
    }
};

TEST_F(AnimatorLifecycleTest, AStatePlayedAsTheObjectIsShownAgainIsKept) {
    GameObject* go = GameObject::Create("Gun");
    go->AddComponent<PlayOnEnable>();  // its OnEnable runs before the animator's
    auto* animator = go->AddComponent<Animator>(ZombieLike());
    Engine::StepFrames(6, kStep);
    go->SetActive(false);
    // The reset is already done when the object is hidden. Were it left to the animator's own
    // OnEnable, it would run after PlayOnEnable's and wipe out the "Walk" just requested.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Emerge"));
    go->SetActive(true);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    // One frame more, to show that the first animator pass does not fall back to the entry state
    // either.
    Engine::Step(kStep);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
}

// The counterpart of the reactivation test: the object stays active, so neither the state nor its
// time is reset. Two steps of a 1 s clip give 0.25.
TEST_F(AnimatorLifecycleTest, DisablingOnlyTheComponentKeepsItsPlace) {
    Rig rig = MakeRig(ZombieLike());
    rig.animator->Play("Walk");
    Engine::StepFrames(2, kStep);
    rig.animator->SetEnabled(false);
    rig.animator->SetEnabled(true);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Walk"));
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
}

TEST_F(AnimatorLifecycleTest, AnInstantiatedCopyPlaysItsOwnObjects) {
    auto clip = Clip("Raise", 1.0f, true);
    // A single key holds its value for the whole clip, so the height to expect does not depend on
    // how far the clip has played.
    clip->SetCurve("Arm", AnimatedProperty::LocalPositionY, AnimationCurve{Keyframe{0.0f, 2.0f}});
    auto controller = SimpleController({Clip("Idle", 1.0f, true), clip});
    Rig rig = MakeRig(controller, "Original");
    Transform& arm = GameObject::Create("Arm", &rig.object->GetTransform())->GetTransform();
    Engine::Step(kStep);

    // Copied after a frame has run, when the original animator has already played against its own
    // "Arm". The copy must drive the child below itself, or the original arm would move instead.
    GameObject* copy = Instantiate(rig.object);
    Animator* copied = copy->GetComponent<Animator>();
    ASSERT_NE(copied, nullptr);
    // The controller is shared between the two, while the current state is held per animator:
    // playing "Raise" on one leaves the other in "Idle".
    EXPECT_EQ(copied->Controller(), rig.animator->Controller());
    copied->Play("Raise");
    Engine::Step(kStep);
    EXPECT_FLOAT_EQ(copy->GetTransform().Find("Arm")->LocalPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(arm.LocalPosition().y, 0.0f);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_EQ(AnimatorSystem::Get().Count(), 2u);
}

TEST_F(AnimatorLifecycleTest, ADestroyedAnimatorLeavesTheSystem) {
    Rig a = MakeRig(ZombieLike(), "A");
    Rig b = MakeRig(ZombieLike(), "B");
    Engine::Step(kStep);
    Destroy(a.object);
    // The count is read after two frames, so the test does not fix the exact moment at which the
    // animator leaves.
    Engine::StepFrames(2, kStep);
    EXPECT_EQ(AnimatorSystem::Get().Count(), 1u);
    EXPECT_TRUE(b.animator->GetCurrentAnimatorStateInfo(0).IsValid());
}

// The builder gives the template root a working log and animator, yet frames pass without the
// system counting it. The instantiated copy does run, and its mark at time 0 is heard in its first
// frame.
TEST_F(AnimatorLifecycleTest, ATemplateAnimatorDoesNotRun) {
    auto controller = SimpleController({MarkedClip("Idle", 1.0f, true, {{0.0f, "tick"}})});
    Prefab prefab("Template", [&](GameObject& root) {
        root.AddComponent<EventLog>();
        root.AddComponent<Animator>(controller);
    });
    Engine::StepFrames(3, kStep);
    EXPECT_EQ(AnimatorSystem::Get().Count(), 0u);
    GameObject* live = Instantiate(prefab.Root());
    Engine::Step(kStep);
    EXPECT_EQ(live->GetComponent<EventLog>()->Count("tick"), 1);
}

TEST_F(AnimatorLifecycleTest, ReplacingTheControllerWithAnotherStateMachineStartsAfresh) {
    Rig rig = MakeRig(ZombieLike());
    rig.animator->Play("Walk");
    rig.animator->SetFloat("Speed", 2.0f);
    Engine::Step(kStep);
    // The new controller has its own states and no parameters, so the old state and "Speed" are
    // gone at once, before any frame runs.
    rig.animator->SetController(SimpleController({Clip("Hover", 1.0f, true)}));
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo(0).IsName("Hover"));
    EXPECT_FALSE(rig.animator->HasParameter("Speed"));
    rig.animator->SetController(nullptr);
    // A frame has to pass without trouble while no controller is installed.
    Engine::Step(kStep);
    EXPECT_EQ(rig.animator->LayerCount(), 0);
}

}  // namespace
}  // namespace animtest
