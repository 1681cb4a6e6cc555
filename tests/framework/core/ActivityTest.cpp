// Activity: the state table, approver order, and what listeners see.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../engine/core/EngineFixture.h"
#include "Recorder.h"
#include "engine/core/Debug.h"
#include "framework/core/Activity.h"

namespace Vardex {
namespace {

using testing::Recorder;

// Adjacent literals join into one string, which has to match the wording Activity logs.
constexpr const char* kNoTryerWarning =
    "[Activity] - You tried to start an activity which has no tryer (if no one checks if the activity can "
    "start, "
    "it won't start).";

class ActivityTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Moves the clock away from zero, so that a time written by Activity can be told from an
        // EndTime that was never written.
        engine::Engine::StepFrames(10, 0.1f);  // game time 1 s
    }
};

enum class Op { TryStart, ForceStart, TryStop, ForceStop };
// None adds no approver, Allow adds one that agrees, and Refuse adds the agreeing one followed by
// one that says no, so a single refusal must outweigh an earlier approval.
enum class Approvers { None, Allow, Refuse };

TEST_F(ActivityTest, FollowsTheStateTable) {
    struct Case {
        const char* what;
        bool active;
        Op op;
        Approvers approvers;
        // The Force operations return nothing, so their rows hold true, the value the local result
        // starts with.
        bool result;  // for the Try operations
        bool activeAfter;
        // True means the time must equal the current game time. False means StartTime keeps its
        // earlier value and EndTime is still 0.
        bool startTimeWritten, endTimeWritten;
        int startHeard, stopHeard;
    };
    const Case cases[] = {
        {"inactive, TryStart, all approve", false, Op::TryStart, Approvers::Allow, true, true, true, false, 1,
         0},
        {"inactive, TryStart, no approver", false, Op::TryStart, Approvers::None, false, false, false, false,
         0, 0},
        {"inactive, TryStart, one refuses", false, Op::TryStart, Approvers::Refuse, false, false, false,
         false, 0, 0},
        {"inactive, ForceStart", false, Op::ForceStart, Approvers::None, true, true, true, false, 1, 0},
        {"inactive, TryStop", false, Op::TryStop, Approvers::Allow, false, false, false, false, 0, 0},
        {"inactive, ForceStop", false, Op::ForceStop, Approvers::Allow, true, false, false, false, 0, 0},
        {"active, TryStop, all approve", true, Op::TryStop, Approvers::Allow, true, false, false, true, 0, 1},
        {"active, TryStop, no approver", true, Op::TryStop, Approvers::None, false, true, false, false, 0, 0},
        {"active, TryStop, one refuses", true, Op::TryStop, Approvers::Refuse, false, true, false, false, 0,
         0},
        {"active, ForceStop", true, Op::ForceStop, Approvers::None, true, false, false, true, 0, 1},
        {"active, TryStart", true, Op::TryStart, Approvers::Allow, false, true, false, false, 0, 0},
        {"active, ForceStart does not move StartTime", true, Op::ForceStart, Approvers::Allow, true, true,
         false, false, 0, 0},
    };
    engine::LogCapture quiet;  // the no-approver case warns
    for (const Case& c : cases) {
        Activity activity;
        // The starting state is set up before the listeners are attached, so this start is not
        // counted in startHeard.
        if (c.active) activity.ForceStart();
        const float startBefore = activity.StartTime();
        // Separates the setup from the operation by 0.1 s; without it, an activity started at 1.0
        // s and wrongly restarted would show the same StartTime.
        engine::Engine::Step(0.1f);

        Recorder allow, refuse{nullptr, "", 0, 0, false}, start, stop;
        // Approvers go on both the start and the stop side, so one setup serves whichever
        // operation the case runs.
        if (c.approvers != Approvers::None) {
            activity.AddStartTryer({&allow, &Recorder::Approve});
            activity.AddStopTryer({&allow, &Recorder::Approve});
        }
        if (c.approvers == Approvers::Refuse) {
            activity.AddStartTryer({&refuse, &Recorder::Approve});
            activity.AddStopTryer({&refuse, &Recorder::Approve});
        }
        activity.AddStartListener({&start, &Recorder::OnEvent});
        activity.AddStopListener({&stop, &Recorder::OnEvent});

        bool result = true;
        switch (c.op) {
            case Op::TryStart:
                result = activity.TryStart();
                break;
            case Op::TryStop:
                result = activity.TryStop();
                break;
            case Op::ForceStart:
                activity.ForceStart();
                break;
            case Op::ForceStop:
                activity.ForceStop();
                break;
        }
        const float now = engine::Time::GameTime();
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(activity.Active(), c.activeAfter) << c.what;
        // Exact float comparison works because no step runs between the operation and reading the
        // clock, so both values come from the same game time.
        EXPECT_EQ(activity.StartTime(), c.startTimeWritten ? now : startBefore) << c.what;
        EXPECT_EQ(activity.EndTime(), c.endTimeWritten ? now : 0.0f) << c.what;
        EXPECT_EQ(start.calls, c.startHeard) << c.what;
        EXPECT_EQ(stop.calls, c.stopHeard) << c.what;
    }
}

TEST_F(ActivityTest, StartingWithoutApproversWarnsOncePerCall) {
    engine::LogCapture capture;
    Activity activity;
    EXPECT_FALSE(activity.TryStart());
    EXPECT_FALSE(activity.TryStart());
    // Two refused calls give two warnings: the message is not suppressed after its first
    // appearance.
    EXPECT_EQ(capture.Count(kNoTryerWarning), 2);
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Warning);

    capture.Clear();
    // Needs no approver and logs nothing, which keeps the capture empty for the check on TryStop
    // below.
    activity.ForceStart();
    EXPECT_TRUE(activity.Active());
    EXPECT_FALSE(activity.TryStop()) << "no stop approver: only ForceStop ends it";
    EXPECT_TRUE(capture.Lines().empty()) << "a missing stop approver is not reported";
}

TEST_F(ActivityTest, ApproversAreAskedInOrderUntilTheFirstRefusal) {
    std::vector<std::string> log;
    Recorder first{&log, "first"}, second{&log, "second"};
    // The tryer holds the recorder's address, so changing the answer later affects an approver
    // that is already registered.
    first.answer = false;
    Activity activity;
    activity.AddStartTryer({&first, &Recorder::Approve});
    activity.AddStartTryer({&second, &Recorder::Approve});
    EXPECT_FALSE(activity.TryStart());
    // The second approver is missing from the log: asking ends at the first refusal, so an
    // approver cannot count on being consulted for each attempt.
    EXPECT_EQ(log, (std::vector<std::string>{"first:asked"}));

    first.answer = true;
    log.clear();
    EXPECT_TRUE(activity.TryStart());
    EXPECT_EQ(log, (std::vector<std::string>{"first:asked", "second:asked"}));
}

TEST_F(ActivityTest, SettingATryerReplacesEveryApprover) {
    std::vector<std::string> log;
    Recorder first{&log, "first"}, second{&log, "second"}, only{&log, "only"};
    Activity activity;
    activity.AddStartTryer({&first, &Recorder::Approve});
    activity.AddStartTryer({&second, &Recorder::Approve});
    activity.AddStopTryer({&first, &Recorder::Approve});
    activity.SetStartTryer({&only, &Recorder::Approve});
    activity.SetStopTryer({&only, &Recorder::Approve});
    EXPECT_TRUE(activity.TryStart());
    EXPECT_TRUE(activity.TryStop());
    // One entry is from the start and one from the stop. The earlier approvers were replaced
    // rather than joined, or "first" and "second" would appear too.
    EXPECT_EQ(log, (std::vector<std::string>{"only:asked", "only:asked"}));

    activity.SetStopTryer({});
    // The activity was stopped above, so it is started again; otherwise TryStop would fail for
    // being inactive and prove nothing about the missing approver.
    activity.ForceStart();
    EXPECT_FALSE(activity.TryStop()) << "an empty tryer leaves no approver";
}

TEST_F(ActivityTest, ListenersSeeTheNewStateAndTime) {
    Activity activity;
    // Reads the activity from inside the callback, which shows that the state and the time are
    // written before listeners are told. The initial -1 is a time the clock does not produce, so
    // it marks a callback that has not run.
    struct Watcher {
        Activity* activity;
        bool sawActive = false;
        float sawTime = -1;
        void OnStart() { sawActive = activity->Active(), sawTime = activity->StartTime(); }
        void OnStop() { sawActive = activity->Active(), sawTime = activity->EndTime(); }
    } watcher{&activity};
    activity.AddStartListener({&watcher, &Watcher::OnStart});
    activity.AddStopListener({&watcher, &Watcher::OnStop});

    activity.ForceStart();
    EXPECT_TRUE(watcher.sawActive);
    EXPECT_EQ(watcher.sawTime, engine::Time::GameTime());
    // Moves the clock on so that the end time differs from the start time, and reading the wrong
    // one would fail.
    engine::Engine::Step(0.1f);
    activity.ForceStop();
    EXPECT_FALSE(watcher.sawActive);
    EXPECT_EQ(watcher.sawTime, engine::Time::GameTime());

    // Removal takes a newly built value, so listeners are matched by object and method, not by a
    // handle kept from when they were added.
    activity.RemoveStartListener({&watcher, &Watcher::OnStart});
    watcher.sawTime = -1;
    activity.ForceStart();
    EXPECT_EQ(watcher.sawTime, -1);
}

TEST_F(ActivityTest, AStartListenerMayStartAnotherActivity) {
    Activity run, breathe;
    struct Chain {
        Activity* next;
        // Starts the second activity while the first is still notifying its listeners. It has no
        // approver of its own, so TryStart would be refused here.
        void OnStart() { next->ForceStart(); }
    } chain{&breathe};
    run.AddStartListener({&chain, &Chain::OnStart});
    Recorder allow;
    run.AddStartTryer({&allow, &Recorder::Approve});
    EXPECT_TRUE(run.TryStart());
    EXPECT_TRUE(breathe.Active());
}

TEST_F(ActivityTest, ACopyKeepsTheStateButNoApproversOrListeners) {
    Activity activity;
    Recorder allow, heard;
    activity.AddStartTryer({&allow, &Recorder::Approve});
    activity.AddStopTryer({&allow, &Recorder::Approve});
    activity.AddStopListener({&heard, &Recorder::OnEvent});
    ASSERT_TRUE(activity.TryStart());

    // Taken while the original is active, so the copy has a running state and a start time to
    // carry over.
    Activity copy{activity};
    EXPECT_TRUE(copy.Active());
    EXPECT_EQ(copy.StartTime(), activity.StartTime());
    EXPECT_FALSE(copy.TryStop()) << "the approvers stay with the original";
    copy.ForceStop();
    // The listener was added to the original alone, so stopping the copy must not reach it.
    EXPECT_EQ(heard.calls, 0);
}

}  // namespace
}  // namespace Vardex
