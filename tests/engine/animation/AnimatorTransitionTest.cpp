// Parameters and transitions: triggers consumed by the transition they fire, exit times, conditions of
// each kind, any-state and entry transitions, speed parameters, and what a missing parameter does.

#include "AnimationTestKit.h"
#include "engine/core/Debug.h"

namespace animtest {
namespace {

// Steps small controllers through their transitions and checks which state each frame ends in. To
// and When build transitions and conditions, the controller is finalized before a Rig uses it, and
// the tests then change parameters, step the engine and read the state name through StateOf.
// Parameter changes take effect on transitions in the next step, not in the setter. A state
// entered by a transition starts at time 0 in that step and advances from the following one, which
// the expected times rely on.
constexpr float kStep = 0.125f;

class AnimatorTransitionTest : public AnimationTest {};

// The destination is a name, so it may refer to a state that is added later. Without an exit time
// only the conditions decide; without conditions the exit time alone does.
AnimatorStateTransition To(std::string destination, std::vector<AnimatorCondition> conditions = {},
                           std::optional<float> exitTime = std::nullopt) {
    AnimatorStateTransition t;
    t.destination = std::move(destination);
    t.conditions = std::move(conditions);
    t.exitTime = exitTime;
    return t;
}

// The defaults suit triggers and bools, where the parameter only has to be set and the threshold
// plays no part.
AnimatorCondition When(std::string parameter, AnimatorConditionMode mode = AnimatorConditionMode::If,
                       float threshold = 0.0f) {
    AnimatorCondition c;
    c.parameter = std::move(parameter);
    c.mode = mode;
    c.threshold = threshold;
    return c;
}

std::string StateOf(const Rig& rig, int layer = 0) {
    // Copies the name into a string of its own, so the result does not depend on the temporary
    // state info.
    return std::string(rig.animator->GetCurrentAnimatorStateInfo(layer).name);
}

TEST_F(AnimatorTransitionTest, ATriggerFiresOneTransitionAndIsConsumed) {
    // Idle -hit-> Hit -hit-> Idle: a trigger that lingered would bounce straight back.
    auto c = std::make_shared<AnimatorController>("HealthBar");
    c->AddTrigger("hit");
    AnimatorControllerLayer& layer = c->AddLayer("Base");
    c->AddState(layer, "Idle", Clip("Idle", 1.0f, true)).transitions.push_back(To("Hit", {When("hit")}));
    c->AddState(layer, "Hit", Clip("Hit", 1.0f, true)).transitions.push_back(To("Idle", {When("hit")}));
    Rig rig = MakeRig(Finalized(c));
    Engine::Step(kStep);

    rig.animator->SetTrigger("hit");
    // A trigger can be read like a bool and stays set until a transition uses it or it is reset.
    EXPECT_TRUE(rig.animator->GetBool("hit"));
    Engine::Step(kStep);
    EXPECT_EQ(StateOf(rig), "Hit");
    EXPECT_FALSE(rig.animator->GetBool("hit"));
    // The odd number of steps matters: a lingering trigger would go to Idle, Hit and Idle again
    // and so end in the wrong state, while two steps would hide the fault.
    Engine::StepFrames(3, kStep);
    EXPECT_EQ(StateOf(rig), "Hit");

    // Reset before the frame runs: nothing fires.
    rig.animator->SetTrigger("hit");
    rig.animator->ResetTrigger("hit");
    Engine::Step(kStep);
    EXPECT_EQ(StateOf(rig), "Hit");
}

TEST_F(AnimatorTransitionTest, ExitTimeTransitionLeavesWhenTheClipEnds) {
    // The gun's "Fire" goes back to "Idle" by itself after its clip.
    auto c = std::make_shared<AnimatorController>("Gun");
    AnimatorControllerLayer& layer = c->AddLayer("Base");
    c->AddState(layer, "Idle", Clip("Idle", 1.0f, true));
    // No conditions, so reaching normalized time 1.0, the end of the clip, is all this transition
    // waits for.
    c->AddState(layer, "Fire", Clip("Fire", 0.5f)).transitions.push_back(To("Idle", {}, 1.0f));
    Rig rig = MakeRig(Finalized(c));
    rig.animator->Play("Fire");
    Engine::StepFrames(3, kStep);  // 0.375 s of 0.5 s
    EXPECT_EQ(StateOf(rig), "Fire");
    Engine::Step(kStep);  // reaches the end
    EXPECT_EQ(StateOf(rig), "Idle");
    // Idle has been entered in this very step and has not advanced yet.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimatorTransitionTest, ExitTimeBelowOneOnALoopIsReachedInEveryLoop) {
    auto c = std::make_shared<AnimatorController>("Loop");
    c->AddBool("go");
    AnimatorControllerLayer& layer = c->AddLayer("Base");
    c->AddState(layer, "Walk", Clip("Walk", 1.0f, true))
        .transitions.push_back(To("Stop", {When("go")}, 0.5f));
    c->AddState(layer, "Stop", Clip("Stop", 1.0f, true));
    Rig rig = MakeRig(Finalized(c));
    // The mark at 0.5 is passed while "go" is still false, so the conditions fail there and the
    // state stays.
    Engine::StepFrames(6, kStep);  // 0.75: past the first mark
    rig.animator->SetBool("go", true);
    // On a loop the mark comes round again at 1.5, 2.5 and so on. A plain test for time >= 0.5
    // would leave in the first of these steps, as "go" is now set.
    Engine::StepFrames(5, kStep);  // 1.375: not yet at the next one
    EXPECT_EQ(StateOf(rig), "Walk");
    Engine::Step(kStep);  // 1.5
    EXPECT_EQ(StateOf(rig), "Stop");
}

TEST_F(AnimatorTransitionTest, ConditionsOfEachKind) {
    struct Case {
        const char* name;
        AnimatorControllerParameterType type;
        AnimatorConditionMode mode;
        float threshold;
        // Sets the parameter "p" after the controller is attached and before the only step; an
        // empty body tests the default value.
        std::function<void(Animator&)> set;
        bool taken;
    };
    using T = AnimatorControllerParameterType;
    using M = AnimatorConditionMode;
    // Greater is strict, so a value equal to the threshold does not pass. Int parameters are
    // compared with the same float threshold, and a bool that was never set counts as false, which
    // satisfies IfNot.
    const std::vector<Case> cases = {
        {"float above", T::Float, M::Greater, 0.5f, [](Animator& a) { a.SetFloat("p", 0.75f); }, true},
        {"float at threshold is not above", T::Float, M::Greater, 0.5f,
         [](Animator& a) { a.SetFloat("p", 0.5f); }, false},
        {"float below", T::Float, M::Less, 0.5f, [](Animator& a) { a.SetFloat("p", 0.25f); }, true},
        {"int equals", T::Int, M::Equals, 3.0f, [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"int differs", T::Int, M::NotEqual, 3.0f, [](Animator& a) { a.SetInteger("p", 3); }, false},
        {"int above", T::Int, M::Greater, 2.0f, [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"bool set", T::Bool, M::If, 0.0f, [](Animator& a) { a.SetBool("p", true); }, true},
        {"bool clear", T::Bool, M::IfNot, 0.0f, [](Animator& a) { a.SetBool("p", true); }, false},
        {"bool left at default", T::Bool, M::IfNot, 0.0f, [](Animator&) {}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The cases share one test body, so each one initializes the engine anew before building
        // its rig.
        Engine::Initialize();
        auto c = std::make_shared<AnimatorController>("Conditions");
        c->AddParameter("p", k.type);
        AnimatorControllerLayer& layer = c->AddLayer("Base");
        // Neither state has a clip: transitions without an exit time work from conditions alone.
        c->AddState(layer, "A", nullptr).transitions.push_back(To("B", {When("p", k.mode, k.threshold)}));
        c->AddState(layer, "B", nullptr);
        Rig rig = MakeRig(Finalized(c));
        k.set(*rig.animator);
        Engine::Step(kStep);
        EXPECT_EQ(StateOf(rig), k.taken ? "B" : "A");
    }
}

TEST_F(AnimatorTransitionTest, AnyStateTransitionsComeFirstAndReachTheirOwnStateOnlyWhenAllowed) {
    auto c = std::make_shared<AnimatorController>("Zombie");
    c->AddTrigger("Get Hit");
    c->AddBool("dead");
    AnimatorControllerLayer& layer = c->AddLayer("Base");
    // Waits for the same trigger as the any-state transition below, so the first step shows which
    // of the two is asked first.
    c->AddState(layer, "Walk", Clip("Walk", 1.0f, true)).transitions.push_back(To("Idle", {When("Get Hit")}));
    c->AddState(layer, "Idle", Clip("Idle", 1.0f, true));
    c->AddState(layer, "Hit", Clip("Hit", 1.0f));
    c->AddState(layer, "Dead", Clip("Dead", 1.0f));
    AnimatorStateTransition hit = To("Hit", {When("Get Hit")});
    // Lets a second hit restart "Hit" while it is playing. The transition to "Dead" keeps the
    // default, which does not re-enter its own state.
    hit.canTransitionToSelf = true;
    layer.anyStateTransitions.push_back(hit);
    layer.anyStateTransitions.push_back(To("Dead", {When("dead")}));
    Rig rig = MakeRig(Finalized(c));

    rig.animator->SetTrigger("Get Hit");
    Engine::Step(kStep);
    EXPECT_EQ(StateOf(rig), "Hit");  // not the state's own transition to Idle
    // Moves "Hit" on to 0.25, so that a restart can be told from a state that was simply left
    // running.
    Engine::StepFrames(2, kStep);
    rig.animator->SetTrigger("Get Hit");
    Engine::Step(kStep);
    EXPECT_EQ(StateOf(rig), "Hit");
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);  // restarted

    rig.animator->SetBool("dead", true);
    Engine::StepFrames(4, kStep);
    // A bool that stays set does not restart "Dead" in every frame.
    EXPECT_EQ(StateOf(rig), "Dead");
    // The first of the four steps enters "Dead" and the other three add 0.125 each. Re-entering in
    // every frame would keep this at 0.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
}

TEST_F(AnimatorTransitionTest, EntryTransitionsPickTheStartingState) {
    auto c = std::make_shared<AnimatorController>("Arms");
    c->AddBool("ArmsAreVisible", true);
    AnimatorControllerLayer& layer = c->AddLayer("Base");
    // Added first, so this is where the layer starts when no entry transition applies.
    c->AddState(layer, "Hidden", nullptr);
    c->AddState(layer, "Shown", nullptr);
    layer.entryTransitions.push_back(To("Shown", {When("ArmsAreVisible")}));
    Finalized(c);
    Rig shown = MakeRig(c, "A");
    Rig hidden = MakeRig(c, "B");
    // The rigs share one controller but hold their own parameter values, so this does not affect
    // the others. The change comes after the controller was attached and still counts, because the
    // entry is chosen with the values present when the frame runs.
    hidden.animator->SetBool("ArmsAreVisible", false);
    Rig played = MakeRig(c, "C");
    // The parameter is still true for this rig, so the entry transition would have picked "Shown".
    played.animator->Play("Hidden");  // an explicit Play wins over the entry
    Engine::Step(kStep);
    EXPECT_EQ(StateOf(shown), "Shown");
    EXPECT_EQ(StateOf(hidden), "Hidden");
    EXPECT_EQ(StateOf(played), "Hidden");
}

TEST_F(AnimatorTransitionTest, SpeedParameterAndAnimatorSpeedScaleTheStateTime) {
    auto c = std::make_shared<AnimatorController>("Gun");
    c->AddFloat("Reload Speed", 1.0f);
    AnimatorState& reload = c->AddState(c->AddLayer("Base"), "Reload", Clip("Reload", 2.0f));
    reload.speed = 0.5f;
    reload.speedParameter = "Reload Speed";
    Rig rig = MakeRig(Finalized(c));
    rig.animator->SetFloat("Reload Speed", 4.0f);  // 0.5 x 4 = 2
    rig.animator->SetSpeed(1.5f);
    Engine::StepFrames(2, kStep);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);  // 0.25 s x 3 / 2 s
    // The reported speed is the state's own times its parameter, 0.5 x 4. The animator's speed of
    // 1.5 is not part of it, although it does scale the time.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).speed, 2.0f);

    // A speed parameter that is not a number stops the state rather than spoiling its time for good.
    rig.animator->SetFloat("Reload Speed", std::numeric_limits<float>::quiet_NaN());
    Engine::Step(kStep);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f);
    rig.animator->SetFloat("Reload Speed", 4.0f);
    Engine::Step(kStep);
    // Time goes on from where it stopped: one step adds 0.125 x 3 / 2 = 0.1875 to 0.375. Had NaN
    // once entered the time, no later value could have brought it back.
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5625f);
}

TEST_F(AnimatorTransitionTest, MissingOrMistypedParametersWarnOnceAndChangeNothing) {
    auto c = std::make_shared<AnimatorController>("Panel");
    c->AddFloat("Show Speed", 1.0f).AddTrigger("Show").AddInt("Idle Index", 2);
    c->AddState(c->AddLayer("Base"), "Idle", nullptr);
    Rig rig = MakeRig(Finalized(c), "Panel");
    LogCapture log;
    rig.animator->SetFloat("Hide Speed", 3.0f);
    rig.animator->SetFloat("Hide Speed", 3.0f);
    // The types must match exactly: an int is not converted for a float parameter, and a trigger
    // cannot be set as a bool.
    rig.animator->SetInteger("Show Speed", 3);
    rig.animator->SetBool("Show", true);
    // Reading a missing parameter gives 0 and warns just as writing does.
    EXPECT_EQ(rig.animator->GetFloat("Nope"), 0.0f);
    EXPECT_EQ(log.Count("Animator on 'Panel': parameter 'Hide Speed' does not exist"), 1);
    EXPECT_EQ(log.Count("parameter 'Show Speed' is of type float, not int"), 1);
    EXPECT_EQ(log.Count("parameter 'Show' is of type trigger, not bool"), 1);
    EXPECT_EQ(log.Count("parameter 'Nope' does not exist"), 1);
    EXPECT_EQ(log.Lines().size(), 4u);
    for (const LogLine& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Warning);
    // The refused calls have left the default in place.
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Show Speed"), 1.0f);
    EXPECT_FALSE(rig.animator->GetBool("Show"));
    EXPECT_EQ(rig.animator->GetInteger("Idle Index"), 2);
    EXPECT_TRUE(rig.animator->HasParameter("Show"));
    EXPECT_FALSE(rig.animator->HasParameter("Hide Speed"));
}

}  // namespace
}  // namespace animtest
