// Clip events: sent once each time the play head passes them, in order, whatever a frame spans; slowed by
// the time scale; silent while the animator is disabled; and safe against handlers that change or destroy
// the animator.

#include "AnimationTestKit.h"
#include "engine/core/Debug.h"

namespace animtest {
namespace {

constexpr float kStep = 0.125f;

class AnimationEventTest : public AnimationTest {};

using Names = std::vector<std::string>;

TEST_F(AnimationEventTest, EventsFireOncePerPassInOrder) {
    Rig rig = MakeRig(
        SimpleController({MarkedClip("Walk", 1.0f, true, {{0.5f, "b"}, {0.25f, "a"}, {0.75f, "c"}})}));
    Engine::StepFrames(16, kStep);  // two loops
    EXPECT_EQ(rig.log->Names(), (Names{"a", "b", "c", "a", "b", "c"}));
    EXPECT_FLOAT_EQ(rig.log->heard[0].time, 0.375f);  // heard in the frame that passed 0.25
}

TEST_F(AnimationEventTest, AFrameThatJumpsOverSeveralEventsFiresThemAllInOrder) {
    Rig rig = MakeRig(SimpleController(
        {MarkedClip("Reload", 1.0f, false, {{0.1f, "one"}, {0.2f, "two"}, {0.3f, "three"}})}));
    Engine::Step(0.3125f);
    EXPECT_EQ(rig.log->Names(), (Names{"one", "two", "three"}));
    Engine::StepFrames(8, kStep);
    EXPECT_EQ(rig.log->heard.size(), 3u);
}

TEST_F(AnimationEventTest, EventsFireInOrderAcrossALoop) {
    Rig rig = MakeRig(SimpleController({MarkedClip("Walk", 1.0f, true, {{0.0f, "start"}, {0.9f, "late"}})}));
    Engine::StepFrames(6, kStep);  // 0.75
    EXPECT_EQ(rig.log->Names(), (Names{"start"}));
    Engine::Step(0.3125f);  // 0.75 -> 1.0625: the end of one loop, then the start of the next
    EXPECT_EQ(rig.log->Names(), (Names{"start", "late", "start"}));
}

TEST_F(AnimationEventTest, HighSpeedsFireEveryLoopPassed) {
    Rig rig = MakeRig(SimpleController({MarkedClip("Spin", 1.0f, true, {{0.5f, "x"}})}));
    rig.animator->SetSpeed(10.0f);
    Engine::Step(0.25f);  // 0 -> 2.5 loops: marks at 0.5 and 1.5
    EXPECT_EQ(rig.log->Count("x"), 2);
    Engine::Step(0.25f);  // 2.5 -> 5.0: 2.5, 3.5, 4.5
    EXPECT_EQ(rig.log->Count("x"), 5);
}

TEST_F(AnimationEventTest, AHugeSpeedIsClampedAndAFrameFiresABoundedNumberOfEvents) {
    Rig rig = MakeRig(SimpleController({MarkedClip("Spin", 1.0f, true, {{0.5f, "x"}})}));
    rig.animator->SetSpeed(1e30f);
    EXPECT_EQ(rig.animator->Speed(), engine::kMaxAnimatorSpeed);
    rig.animator->SetSpeed(-1e30f);
    EXPECT_EQ(rig.animator->Speed(), -engine::kMaxAnimatorSpeed);
    rig.animator->SetSpeed(1e30f);
    Engine::Step(1.0f);  // a thousand loops: the events of the first ones only
    EXPECT_EQ(rig.log->Count("x"), engine::AnimatorPlayback::kMaxLoopsPerStep + 1);

    // Far out, where adding one loop no longer changes the play head, a frame still ends.
    rig.log->heard.clear();
    rig.animator->Play("Spin", 0, 1e17f);
    Engine::Step(kStep);
    EXPECT_LE(rig.log->Count("x"), 1);
    rig.animator->SetSpeed(-1e30f);
    Engine::Step(kStep);
    EXPECT_LE(rig.log->Count("x"), 2);
}

TEST_F(AnimationEventTest, ANonLoopingClipFiresItsEndMarkOnceWhenItGetsThere) {
    Rig rig = MakeRig(SimpleController({MarkedClip("Fire", 0.5f, false, {{0.5f, "end"}})}));
    Engine::StepFrames(3, kStep);
    EXPECT_EQ(rig.log->Count("end"), 0);
    Engine::Step(kStep);  // exactly at the end
    EXPECT_EQ(rig.log->Count("end"), 1);
    Engine::StepFrames(8, kStep);
    EXPECT_EQ(rig.log->Count("end"), 1);
    // Starting at the end is not passing it.
    rig.animator->Play("Fire", 0, 1.0f);
    Engine::StepFrames(2, kStep);
    EXPECT_EQ(rig.log->Count("end"), 1);
}

TEST_F(AnimationEventTest, ATimeScaleOfOneFifthSlowsEventsByFive) {
    auto controller = SimpleController({MarkedClip("Walk", 0.5f, true, {{0.25f, "step"}})});
    Rig normal = MakeRig(controller, "Normal");
    Engine::StepFrames(40, kStep);  // 5 s
    const int atFullSpeed = normal.log->Count("step");
    EXPECT_EQ(atFullSpeed, 10);

    Engine::Initialize();
    Rig slow = MakeRig(controller, "Slow");
    Time::SetTimeScale(0.2f);
    Engine::StepFrames(40, kStep);  // 5 s of real time, 1 s of game time
    EXPECT_EQ(slow.log->Count("step"), atFullSpeed / 5);
    ASSERT_FALSE(slow.log->heard.empty());
    EXPECT_NEAR(slow.log->heard[0].time, 0.25f, 0.026f);  // in game time, within one slowed frame
}

TEST_F(AnimationEventTest, UnscaledAnimatorsIgnoreTheTimeScale) {
    // The pause menu sets the time scale to 0 and then shows its panel.
    auto controller = SimpleController({MarkedClip("Show", 1.0f, false, {{0.5f, "shown"}})});
    Rig panel = MakeRig(controller, "Panel");
    panel.animator->SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    Rig world = MakeRig(controller, "World");
    Time::SetTimeScale(0.0f);
    Engine::StepFrames(5, kStep);
    EXPECT_EQ(panel.log->Count("shown"), 1);
    EXPECT_FLOAT_EQ(panel.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);
    EXPECT_EQ(world.log->Count("shown"), 0);
    EXPECT_FLOAT_EQ(world.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
}

TEST_F(AnimationEventTest, ADisabledAnimatorNeitherAdvancesNorFires) {
    Rig rig = MakeRig(SimpleController({MarkedClip("Walk", 1.0f, true, {{0.5f, "step"}})}));
    Engine::StepFrames(2, kStep);
    rig.animator->SetEnabled(false);
    Engine::StepFrames(16, kStep);
    EXPECT_EQ(rig.log->Count("step"), 0);
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
    rig.animator->SetEnabled(true);  // it goes on from where it stood
    Engine::StepFrames(2, kStep);
    EXPECT_EQ(rig.log->Count("step"), 0);
    Engine::Step(kStep);
    EXPECT_EQ(rig.log->Count("step"), 1);
}

TEST_F(AnimationEventTest, EventsCarryTheirArgument) {
    auto clip = Clip("Count", 1.0f);
    clip->AddEvent(0.1f, "Add", 7);
    clip->AddEvent(0.2f, "Mark", std::string("text"));
    clip->AddEvent(0.3f, "Ping");
    Rig rig = MakeRig(SimpleController({clip}));
    Engine::Step(0.3125f);
    EXPECT_EQ(rig.log->Names(), (Names{"Add 7", "text", "Ping"}));
}

TEST_F(AnimationEventTest, PlayingAnotherStateFromAHandlerDropsTheRestOfThatFrame) {
    // The gun's last shot starts the reload from inside the "Fire" event.
    auto fire = Clip("Fire", 1.0f);
    fire->AddEvent(0.1f, "PlayIdle");
    fire->AddEvent(0.2f, "Mark", std::string("after"));
    Rig rig = MakeRig(SimpleController({fire, MarkedClip("Idle", 1.0f, true, {{0.0f, "idle"}})}));
    Engine::Step(0.25f);
    EXPECT_EQ(rig.log->Names(), (Names{"PlayIdle"}));
    Engine::Step(kStep);
    EXPECT_EQ(rig.log->Names(), (Names{"PlayIdle", "idle"}));
}

TEST_F(AnimationEventTest, DisablingOrDestroyingFromAHandlerStopsTheEvents) {
    auto stop = Clip("Stop", 1.0f);
    stop->AddEvent(0.1f, "Stop");
    stop->AddEvent(0.2f, "Mark", std::string("after"));
    Rig stopped = MakeRig(SimpleController({stop}), "Stopped");
    auto vanish = Clip("Vanish", 1.0f);
    vanish->AddEvent(0.1f, "Vanish");
    vanish->AddEvent(0.2f, "Mark", std::string("after"));
    Ref<GameObject> gone = MakeRig(SimpleController({vanish}), "Gone").object;
    Rig later = MakeRig(SimpleController({MarkedClip("Later", 1.0f, false, {{0.0f, "later"}})}), "Later");
    Engine::Step(0.25f);
    EXPECT_EQ(stopped.log->Names(), (Names{"Stop"}));
    EXPECT_FALSE(stopped.animator->Enabled());
    EXPECT_FALSE(gone);
    EXPECT_EQ(later.log->Names(), (Names{"later"}));  // the animators after it still ran
}

TEST_F(AnimationEventTest, EventsOfAFadingOutStateStillFire) {
    Rig rig = MakeRig(SimpleController(
        {MarkedClip("Attack", 1.0f, false, {{0.5f, "impact"}}), MarkedClip("Idle", 1.0f, true, {})}));
    Engine::StepFrames(2, kStep);
    rig.animator->CrossFade("Idle", 1.0f);
    Engine::StepFrames(3, kStep);
    EXPECT_EQ(rig.log->Count("impact"), 1);
}

TEST_F(AnimationEventTest, AnEventNobodyHearsIsReportedOnce) {
    // A method no class registered is an error; one registered elsewhere but not on this object a warning.
    const struct {
        const char* method;
        LogLevel level;
        const char* text;
    } cases[] = {
        {"TriggerFootstepSond", LogLevel::Error,
         "Animator on 'Zombie': the event 'TriggerFootstepSond' of the clip 'Walk' calls a method that was "
         "never registered (Messages::Register)"},
        {"OnElsewhere", LogLevel::Warning,
         "Animator on 'Zombie': the event 'OnElsewhere' of the clip 'Walk' reached no method"},
    };
    struct Elsewhere : engine::Behaviour {
        void OnElsewhere() {}
    };
    static const bool registered = Messages::Register<&Elsewhere::OnElsewhere>("OnElsewhere");
    (void)registered;
    for (const auto& c : cases) {
        auto clip = Clip("Walk", 0.5f, true);
        clip->AddEvent(0.25f, c.method);
        auto rig = MakeRig(SimpleController({clip}), "Zombie");
        LogCapture log;
        Engine::StepFrames(16, kStep);
        EXPECT_EQ(log.Count(c.text), 1) << c.method;
        ASSERT_EQ(log.Lines().size(), 1u) << c.method;
        EXPECT_EQ(log.Lines()[0].level, c.level) << c.method;
        engine::DestroyImmediate(&rig.animator->GetGameObject());
    }
}

}  // namespace
}  // namespace animtest
