/*
 * Drives coroutines and by-name timers through hand-stepped frames and checks when they resume,
 * repeat or end. Routines belong to a Host component and write to its log, so the order of entries
 * shows the order of resumption, while timers count in pings. A plain frame is 1/60 s, so frame
 * counts convert to seconds: 30 frames are 0.5 s. The fixture makes a fresh host for each test
 * once the engine is up. Starting a routine already runs it to its first wait, so some results are
 * checked before a frame has passed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Messages.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

class Host : public Behaviour {
public:
    std::vector<std::string> log;
    int pings = 0;
    void Ping() { ++pings; }
};
// Calls by string find the method through this registration; without it Invoke("Ping") would be
// reported and dropped.
const bool kPingRegistered = Messages::Register<&Host::Ping>("Ping");

// Takes the text by value because the coroutine goes on using it after the caller's statement has
// ended; a reference to a temporary string would dangle after the wait.
Routine WaitThenLog(Host& h, std::string what, float seconds) {
    co_await Seconds{seconds};
    h.log.push_back(what);
}

Routine RealWaitThenLog(Host& h, std::string what, float seconds) {
    co_await RealSeconds{seconds};
    h.log.push_back(what);
}

class RoutineTest : public testing::EngineTest {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("Host")->AddComponent<Host>();
    }
    // Frames of 0.1 s real time until the log has the entry; returns real seconds taken.
    float RunUntilLogged(const std::string& what, float limit = 20.0f) {
        float t = 0;
        while (t < limit) {
            Engine::Step(0.1f);
            t += 0.1f;
            for (const auto& l : host->log)
                if (l == what) return t;
        }
        return -1;
    }
};

TEST_F(RoutineTest, GameTimeWaitsStretchWithTimeScaleRealTimeWaitsDoNot) {
    Time::SetTimeScale(0.2f);
    host->StartRoutine(WaitThenLog(*host, "game", 1.0f));
    host->StartRoutine(RealWaitThenLog(*host, "real", 1.0f));
    // At scale 0.2 one game second takes 1.0 / 0.2 = 5 real seconds. This call uses up the first
    // one, so the next has about 4 left; the tolerances allow for one and two frames of 0.1 s.
    EXPECT_NEAR(RunUntilLogged("real"), 1.0f, 0.11f);
    EXPECT_NEAR(RunUntilLogged("game"), 4.0f, 0.21f);  // 5 s in all
}

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitAndUntilIsTestedAtOnce) {
    bool ready = true;
    int passes = 0;
    // Kept in a named variable because the coroutine reaches its captures through the lambda
    // object, which must still exist when the routine resumes.
    auto routine = [&](Host& h) -> Routine {
        h.log.push_back("begin");
        co_await Until{[&] {
            ++passes;
            return ready;
        }};
        h.log.push_back("after until");
        co_await NextFrame{};
        h.log.push_back("next frame");
    };
    host->StartRoutine(routine(*host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "after until"}));
    EXPECT_EQ(passes, 1);
    Engine::Step();
    EXPECT_EQ(host->log.back(), "next frame");
}

TEST_F(RoutineTest, UntilIsTestedOncePerFrameUntilTrue) {
    int passes = 0;
    bool ready = false;
    auto routine = [&](Host& h) -> Routine {
        co_await Until{[&] {
            ++passes;
            return ready;
        }};
        h.log.push_back("done");
    };
    host->StartRoutine(routine(*host));
    Engine::StepFrames(3);
    EXPECT_EQ(passes, 4);  // at once, then three frames
    ready = true;
    Engine::Step();
    EXPECT_EQ(host->log, std::vector<std::string>{"done"});
}

TEST_F(RoutineTest, StopByNameStopsOnlyThatName) {
    host->StartRoutine(WaitThenLog(*host, "a", 0.5f), "A");
    host->StartRoutine(WaitThenLog(*host, "a2", 0.5f), "A");
    host->StartRoutine(WaitThenLog(*host, "b", 0.5f), "B");
    // Both routines named "A" end with one call. The 60 frames that follow are 1 s, well past the
    // 0.5 s wait, so a survivor would have logged.
    host->StopRoutine("A");
    Engine::StepFrames(60);
    EXPECT_EQ(host->log, std::vector<std::string>{"b"});
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostEndsItsRoutinesDisablingDoesNot) {
    struct Case {
        const char* name;
        std::function<void(Host&)> act;
        bool runs;
    };
    const std::vector<Case> cases = {
        {"deactivate", [](Host& h) { h.GetGameObject().SetActive(false); }, false},
        {"deactivate the parent",
         [](Host& h) { h.GetTransform().Parent()->GetGameObject().SetActive(false); }, false},
        {"destroy", [](Host& h) { Destroy(&h.GetGameObject()); }, false},
        {"disable the behaviour only", [](Host& h) { h.SetEnabled(false); }, true},
    };
    for (const auto& c : cases) {
        GameObject* parent = GameObject::Create("Parent");
        Host* h = GameObject::Create("Child", &parent->GetTransform())->AddComponent<Host>();
        bool ran = false;
        auto routine = [&]() -> Routine {
            co_await Seconds{0.2f};
            ran = true;
        };
        h->StartRoutine(routine());
        h->Invoke("Ping", 0.2f);
        c.act(*h);
        Engine::StepFrames(30);
        EXPECT_EQ(ran, c.runs) << c.name;
        if (c.runs) {
            EXPECT_EQ(h->pings, 1) << c.name;
        }
        // After the destroy case h points to an object that is gone and must not be used. For the
        // others, switching the object on must not bring an ended routine back.
        if (std::string(c.name) != "destroy") h->GetGameObject().SetActive(true);
        Engine::StepFrames(30);
        EXPECT_EQ(ran, c.runs) << c.name << " (after reactivation)";
        DestroyImmediate(parent);
    }
}

TEST_F(RoutineTest, HandleStopsARoutineStartedElsewhereAndAwaitingAHandleWaitsForItsEnd) {
    Host* other = GameObject::Create("Other")->AddComponent<Host>();
    RoutineHandle h = other->StartRoutine(WaitThenLog(*other, "other", 1.0f));
    EXPECT_TRUE(h.IsRunning());
    // The handle identifies the routine by itself, so host can stop one that belongs to other.
    host->StopRoutine(h);
    EXPECT_FALSE(h.IsRunning());

    RoutineHandle inner = host->StartRoutine(WaitThenLog(*host, "inner", 0.5f));
    auto outer = [&](Host& hh) -> Routine {
        co_await inner;
        hh.log.push_back("outer");
    };
    host->StartRoutine(outer(*host));
    Engine::StepFrames(60);
    EXPECT_EQ(host->log, (std::vector<std::string>{"inner", "outer"}));
    EXPECT_TRUE(other->log.empty());
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnHostEndsSafely) {
    auto routine = [](Host& h) -> Routine {
        // Runs inside StartRoutine, while the body is still executing. From here on h dangles, so
        // the body may only go on to its next wait, from which it must never resume.
        DestroyImmediate(&h.GetGameObject());
        co_await NextFrame{};
        ADD_FAILURE() << "resumed after its host was destroyed";
    };
    host->StartRoutine(routine(*host));
    Engine::StepFrames(3);
    SUCCEED();
}

TEST_F(RoutineTest, InvokeCallsByNameAfterGameTimeAndCancelInvokeStopsIt) {
    host->Invoke("Ping", 0.5f);
    host->Invoke("Ping", 0.5f);  // overlapping schedules of one method are allowed
    Engine::StepFrames(20);      // 0.33 s
    EXPECT_EQ(host->pings, 0);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    Engine::StepFrames(20);
    EXPECT_EQ(host->pings, 2);
    host->InvokeRepeating("Ping", 0.1f, 0.1f);
    Engine::StepFrames(33);  // 0.55 s: at 0.1, 0.2, 0.3, 0.4, 0.5
    host->CancelInvoke("Ping");
    Engine::StepFrames(30);
    // Two single calls plus five repeats. Stopping at 0.55 s keeps clear of the edges at 0.5 and
    // 0.6, where rounding could change the count.
    EXPECT_EQ(host->pings, 7);
}

TEST_F(RoutineTest, CallableInvokesRepeatAndCancelByTheirMethod) {
    host->InvokeRepeating(&Host::Ping, 0.1f, 0.1f);
    int ticks = 0;
    // With a callable supplied, the name needs no registration and serves as the key for
    // IsInvoking and CancelInvoke.
    host->InvokeRepeating("Tick", 0.1f, 0.2f, [&] { ++ticks; });
    EXPECT_TRUE(host->IsInvoking(&Host::Ping));
    Engine::StepFrames(33);  // 0.55 s: pings at 0.1 .. 0.5, ticks at 0.1, 0.3, 0.5 (then 0.7, 0.9)
    host->CancelInvoke(&Host::Ping);
    EXPECT_FALSE(host->IsInvoking(&Host::Ping));
    EXPECT_TRUE(host->IsInvoking("Tick"));
    Engine::StepFrames(30);
    EXPECT_EQ(host->pings, 5);
    EXPECT_EQ(ticks, 5);
    host->CancelInvoke("Tick");
    host->Invoke(&Host::Ping, 0.2f);
    Engine::StepFrames(30);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(host->pings, 6);
}

TEST_F(RoutineTest, InvokesOnInactiveObjectsAndUnregisteredMethodsAreReportedOnce) {
    LogCapture log;
    host->InvokeRepeating("NeverRegistered", 0.1f, 0.1f);
    Engine::StepFrames(30);
    // In 30 frames a repeat every 0.1 s would come due several times; the single message shows
    // that the whole schedule is dropped, not just one call.
    EXPECT_EQ(log.Count("Invoke on 'Host (Host)': the method 'NeverRegistered' was never registered "
                        "(Messages::Register); the call is dropped."),
              1);
    EXPECT_FALSE(host->IsInvoking("NeverRegistered"));

    host->GetGameObject().SetActive(false);
    host->Invoke("Ping", 0.1f);
    host->InvokeRepeating(&Host::Ping, 0.1f, 0.1f);
    // One refusal by name and one by method pointer make 2. Nothing is queued, so activating the
    // host later leaves pings at 0.
    EXPECT_EQ(log.Count("Invoke couldn't be scheduled because the game object 'Host' is inactive!"), 2);
    host->GetGameObject().SetActive(true);
    Engine::StepFrames(30);
    EXPECT_EQ(host->pings, 0);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeWaitsButNotFrames) {
    Time::SetTimeScale(0.0f);
    host->StartRoutine(WaitThenLog(*host, "game", 0.1f));
    int frames = 0;
    auto counter = [&]() -> Routine {
        for (;;) {
            ++frames;
            co_await NextFrame{};
        }
    };
    host->StartRoutine(counter());
    Engine::StepFrames(100);
    EXPECT_TRUE(host->log.empty());
    // One pass when started plus one for each of the 100 frames.
    EXPECT_EQ(frames, 101);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(RoutineTest, FrameWaitsQueuedDuringAFrameResumeInTheNextOne) {
    // StartRoutine is called from Start, in the middle of frame 1, so a wait queued there must not
    // be served in that same frame; the first entry would then be 1 and not 2.
    struct Starter : Behaviour {
        std::vector<int64_t> resumedAt;
        int untilTests = 0;
        Routine Waits() {
            co_await NextFrame{};
            resumedAt.push_back(Time::FrameCount());
            co_await Until{[this] { return ++untilTests >= 3; }};
            resumedAt.push_back(Time::FrameCount());
        }
        void Start() override { StartRoutine(Waits()); }
    };
    auto* s = GameObject::Create("S")->AddComponent<Starter>();
    Engine::StepFrames(5);
    // Started in frame 1: next frame is 2; Until tested at once in frame 2, then frames 3 and 4.
    EXPECT_EQ(s->resumedAt, (std::vector<int64_t>{2, 4}));
    EXPECT_EQ(s->untilTests, 3);
}

TEST_F(RoutineTest, ALambdaRoutineKeepsItsCapturesAliveUntilItEnds) {
    auto token = std::make_shared<std::string>("captured");
    std::weak_ptr<std::string> watch = token;
    std::string seen;
    // The lambda itself is passed, not the Routine it returns, so the engine can keep the captures
    // for as long as the routine needs them.
    host->StartRoutine([token, &seen]() -> Routine {
        co_await NextFrame{};
        co_await Seconds{0.2f};
        seen = *token;  // read after the line that started it is long gone
    });
    // From here the lambda's copy is the only owner, so watch.expired() tells whether the lambda
    // has been released.
    token.reset();
    EXPECT_FALSE(watch.expired()) << "the routine holds its lambda";
    Engine::StepFrames(30);
    EXPECT_EQ(seen, "captured");
    EXPECT_TRUE(watch.expired()) << "released once the routine ended";

    // Stopped or refused routines release their lambda too.
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> heldWatch = held;
    RoutineHandle h = host->StartRoutine([held]() -> Routine { co_await Seconds{10}; });
    held.reset();
    host->StopRoutine(h);
    EXPECT_TRUE(heldWatch.expired());
    LogCapture log;
    host->GetGameObject().SetActive(false);
    bool ran = false;
    // A refused start gives a false handle and doesn't run even the part before the first wait.
    EXPECT_FALSE(host->StartRoutine([&ran]() -> Routine {
        ran = true;
        co_return;
    }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains("Coroutine couldn't be started because the game object 'Host' is inactive!"));
}

// With zero seconds it never suspends, which gives the caller a child that finishes without a
// frame passing.
Routine Step(Host& h, std::string what, float seconds) {
    h.log.push_back(what + " begins");
    if (seconds > 0) co_await Seconds{seconds};
    h.log.push_back(what + " ends");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsAChildAndResumesWhenItEnds) {
    host->StartRoutine([this]() -> Routine {
        co_await Step(*host, "instant", 0);  // ends at once: no frame passes
        host->log.push_back("after instant at frame " + std::to_string(Time::FrameCount()));
        co_await Step(*host, "reload", 0.5f);
        host->log.push_back("after reload");
    });
    EXPECT_EQ(host->log, (std::vector<std::string>{"instant begins", "instant ends",
                                                   "after instant at frame 0", "reload begins"}));
    Engine::StepFrames(60);
    EXPECT_EQ(host->log.size(), 6u);
    EXPECT_EQ(host->log[4], "reload ends");
    EXPECT_EQ(host->log[5], "after reload");
    EXPECT_EQ(RoutineScheduler::Get().LiveCount(), 0u);
}

TEST_F(RoutineTest, StoppingAParentStopsTheChildItAwaits) {
    for (const bool byDeactivation : {false, true}) {
        host->log.clear();
        host->GetGameObject().SetActive(true);
        RoutineHandle parent = host->StartRoutine(
            [this]() -> Routine {
                co_await Step(*host, "child", 1.0f);
                host->log.push_back("parent resumed");
            },
            "Parent");
        Engine::StepFrames(5);
        if (byDeactivation)
            host->GetGameObject().SetActive(false);
        else
            host->StopRoutine(parent);
        EXPECT_FALSE(parent.IsRunning());
        // Checked before another frame runs, so the child must go at once with its parent. The 90
        // frames below, 1.5 s, would let a forgotten child log its end.
        EXPECT_EQ(RoutineScheduler::Get().LiveCount(), 0u) << byDeactivation;
        Engine::StepFrames(90);
        EXPECT_EQ(host->log, (std::vector<std::string>{"child begins"})) << byDeactivation;
    }
}

}  // namespace
}  // namespace engine
