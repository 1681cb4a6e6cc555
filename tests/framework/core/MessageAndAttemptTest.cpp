// Message and Attempt: who is told, and when the kept times move.

#include <gtest/gtest.h>

#include <string>

#include "../../engine/core/EngineFixture.h"
#include "Recorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "framework/core/Attempt.h"
#include "framework/core/Message.h"

namespace Vardex {
namespace {

using testing::Recorder;
using testing::RecorderBehaviour;

class MessageTest : public engine::testing::EngineTest {
protected:
    // Game time 0.5 s.
    void SetUp() override {
        EngineTest::SetUp();
        // Time must be past 0, because a time that was never written also reads as 0 and the two
        // could not be told apart.
        engine::Engine::StepFrames(5, 0.1f);
    }
};

TEST_F(MessageTest, SendWithoutListenersKeepsLastCallTime) {
    Message<> m;
    m.Send();
    // A send that nobody hears does not count as a call, so the time is not written.
    EXPECT_EQ(m.LastCallTime(), 0.0f);

    Recorder r;
    m.AddListener({&r, &Recorder::OnEvent});
    m.Send();
    EXPECT_EQ(r.calls, 1);
    EXPECT_FLOAT_EQ(m.LastCallTime(), 0.5f);

    m.RemoveListener({&r, &Recorder::OnEvent});
    // Moves the game time to 0.6, so a wrongly written time would differ from the 0.5 that must be
    // kept.
    engine::Engine::Step(0.1f);
    m.Send();
    EXPECT_FLOAT_EQ(m.LastCallTime(), 0.5f);
}

TEST_F(MessageTest, AListenerWhoseOwnerIsGoneCountsAsNone) {
    Message<> m;
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<RecorderBehaviour>();
    m.AddListener({owner, &RecorderBehaviour::OnEvent});
    engine::Destroy(&owner->GetGameObject());
    // Destroy does not act at once. The step lets it take effect, after which the listener is
    // still registered but has no living owner.
    engine::Engine::Step(0.1f);
    m.Send();
    EXPECT_EQ(m.LastCallTime(), 0.0f);
}

TEST_F(MessageTest, ArgumentsReachEveryListener) {
    std::string seen;
    struct Sink {
        std::string* seen;
        void One(bool b) { *seen += b ? "T" : "F"; }
        // Takes the int by reference although the message declares it by value: the parameters
        // need to be compatible, not identical.
        void Two(const int& i, float f) {
            *seen += std::to_string(i) + "/" + std::to_string(static_cast<int>(f));
        }
        void Three(int a, int b, const std::string& c) { *seen += std::to_string(a + b) + c; }
    } sink{&seen};

    Message<bool> one;
    one.AddListener({&sink, &Sink::One});
    // The same listener twice, so one send writes T twice.
    one.AddListener({&sink, &Sink::One});
    one.Send(true);
    Message<int, float> two;
    two.AddListener({&sink, &Sink::Two});
    two.Send(3, 4.0f);
    Message<int, int, std::string> three;
    three.AddListener({&sink, &Sink::Three});
    three.Send(1, 2, "x");
    // TT from the two bool listeners, then 3/4 from the pair, then 1 + 2 = 3 followed by x.
    EXPECT_EQ(seen, "TT3/43x");
}

// Takes over the game time of 0.5, so that a written execution time differs from the initial 0.
class AttemptTest : public MessageTest {};

// Counts the questions whatever the answer is, so a test can tell an attempt that was refused from
// one where nobody was asked.
struct Tryer {
    bool answer = true;
    int asked = 0;
    bool Try() { return ++asked, answer; }
    bool TryFloat(float f) { return ++asked, answer && f >= 0.0f; }
    bool TryPair(int, bool b) { return ++asked, answer && b; }
};

TEST_F(AttemptTest, ArgumentlessAttemptGoesThroughUnlessVetoed) {
    struct Case {
        const char* what;
        bool hasTryer, answer, hasListener;
        bool result;
        int told;
        // True only where the attempt is allowed and a listener hears it. An allowed attempt
        // without listeners succeeds but leaves no time.
        bool timeWritten;
    };
    const Case cases[] = {
        {"no tryer, no listener", false, true, false, true, 0, false},
        {"no tryer, a listener", false, true, true, true, 1, true},
        {"tryer allows", true, true, true, true, 1, true},
        {"tryer refuses", true, false, true, false, 0, false},
        {"tryer allows, no listener", true, true, false, true, 0, false},
    };
    for (const Case& c : cases) {
        Attempt<> a;
        Tryer tryer{c.answer};
        Recorder listener;
        // In rows without a tryer the answer column has no effect.
        if (c.hasTryer) a.SetTryer({&tryer, &Tryer::Try});
        if (c.hasListener) a.AddListener({&listener, &Recorder::OnEvent});
        EXPECT_EQ(a.Try(), c.result) << c.what;
        EXPECT_EQ(listener.calls, c.told) << c.what;
        EXPECT_EQ(a.LastExecutionTime(), c.timeWritten ? engine::Time::GameTime() : 0.0f) << c.what;
    }
}

TEST_F(AttemptTest, AttemptsWithArgumentsAreRefusedUntilATryerIsInstalled) {
    Attempt<float> a;
    Recorder listener;
    a.AddListener({&listener, &Recorder::OnFloat});
    // Without a tryer nobody can judge the argument, so the attempt fails and the waiting listener
    // is not told. An attempt without arguments would go through here.
    EXPECT_FALSE(a.Try(5.0f));
    EXPECT_EQ(listener.calls, 0);

    Tryer tryer;
    a.SetTryer({&tryer, &Tryer::TryFloat});
    EXPECT_TRUE(a.Try(5.0f));
    EXPECT_EQ(listener.lastFloat, 5.0f);
    // The tryer refuses negative values, so the listener stays at one call.
    EXPECT_FALSE(a.Try(-1.0f));
    EXPECT_EQ(listener.calls, 1);

    Attempt<int, bool> pair;
    pair.SetTryer({&tryer, &Tryer::TryPair});
    EXPECT_TRUE(pair.Try(1, true));
    EXPECT_FALSE(pair.Try(1, false));
    // Two floats and two pairs. The attempt made before the tryer was installed asked nobody.
    EXPECT_EQ(tryer.asked, 4);
}

TEST_F(AttemptTest, ATryerWhoseOwnerIsGoneCountsAsNone) {
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<RecorderBehaviour>();
    Attempt<> plain;
    // The two tryers answer the opposite of what each attempt does without one, so both results
    // must flip once the owner is gone.
    plain.SetTryer({owner, [](RecorderBehaviour&) { return false; }});
    Attempt<float> carrying;
    carrying.SetTryer({owner, [](RecorderBehaviour&, float) { return true; }});
    EXPECT_FALSE(plain.Try());
    EXPECT_TRUE(carrying.Try(1.0f));

    engine::Destroy(&owner->GetGameObject());
    engine::Engine::Step(0.1f);
    // Back to the rules without a tryer: the plain attempt passes and the one with an argument is
    // refused.
    EXPECT_TRUE(plain.Try());
    EXPECT_FALSE(carrying.Try(1.0f));
}

}  // namespace
}  // namespace Vardex
