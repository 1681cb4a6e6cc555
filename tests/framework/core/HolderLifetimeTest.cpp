// The object that holds an event primitive may be destroyed by one of the primitive's own listeners or
// approvers while it is dispatching (a death listener destroying the entity, a tryer deleting its plain
// holder). The running dispatch must never touch the freed holder again; run this under the address
// sanitizer to see a fault.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../../engine/core/EngineFixture.h"
#include "Recorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "framework/core/Activity.h"
#include "framework/core/Attempt.h"
#include "framework/core/Message.h"
#include "framework/core/SceneEvent.h"
#include "framework/core/Value.h"

namespace Vardex {
namespace {

using testing::Recorder;

// The primitives an entity's bus holds.
struct Bus {
    Message<> ping;
    Message<int> count;
    Value<int> level;
    Activity run;
    Attempt<> use;
    Attempt<float> heal;
    SceneEvent<> used;
};

// Holds the bus by value, so destroying the game object frees the primitives together with the
// component, in the middle of whatever one of them is doing.
class BusHolder : public engine::Behaviour {
public:
    Bus bus;
};

// Destroys the holder when it hears from it, and answers yes.
struct Destroyer {
    // Supplied by the test, so the same destroyer can end a component or a plain object. Each case
    // wires it into one place and triggers once, because the component version reaches through the
    // holder and could not run a second time.
    std::function<void()> destroyHolder;
    void OnEvent() { destroyHolder(); }
    void OnInt(int) { destroyHolder(); }
    void OnFloat(float) { destroyHolder(); }
    bool Approve() { return destroyHolder(), true; }
    bool ApproveFloat(float) { return destroyHolder(), true; }
    // Lets the proposed value through unchanged, so if no change is announced, the lost holder is
    // the reason and not a refusal by the filter.
    int Filter(int, int next) { return destroyHolder(), next; }
};

// Wires the destroyer into one primitive, with a witness behind it, then triggers that primitive.
struct Case {
    // Printed with a failed check to tell which row of the table it came from.
    const char* what;
    std::function<void(Bus&, Destroyer&, Recorder&)> wire;
    std::function<bool(Bus&)> trigger;
    bool result;       // what the trigger returns
    int witnessCalls;  // listeners after the destroyer still hear the running dispatch (approving counts)
};

// The lambdas capture nothing and get the bus, destroyer and witness as arguments, so both tests
// below can run the same rows on holders of different kinds. Within a row the order of
// registration matters: the witness counts what still happens after the destroyer has run.
const Case kCases[] = {
    {"message listener",
     [](Bus& b, Destroyer& d, Recorder& w) {
         b.ping.AddListener({&d, &Destroyer::OnEvent});
         b.ping.AddListener({&w, &Recorder::OnEvent});
     },
     [](Bus& b) { return b.ping.Send(), true; }, true, 1},
    {"message with an argument",
     [](Bus& b, Destroyer& d, Recorder& w) {
         b.count.AddListener({&d, &Destroyer::OnInt});
         // The witness takes the int as a float by conversion, so one recorder method serves int
         // and float primitives alike.
         b.count.AddListener({&w, &Recorder::OnFloat});
     },
     [](Bus& b) { return b.count.Send(3), true; }, true, 1},
    {"value change listener",
     [](Bus& b, Destroyer& d, Recorder& w) {
         b.level.AddChangeListener({&d, &Destroyer::OnInt});
         b.level.AddChangeListener({&w, &Recorder::OnFloat});
     },
     [](Bus& b) { return b.level.Set(2), true; }, true, 1},
    {"value filter",
     [](Bus& b, Destroyer& d, Recorder& w) {
         b.level.SetFilter({&d, &Destroyer::Filter});
         // Expected count 0: the filter runs before the value is stored, and with the holder gone
         // there is nothing left to store into or to announce.
         b.level.AddChangeListener({&w, &Recorder::OnFloat});
     },
     [](Bus& b) { return b.level.Set(2), true; }, true, 0},
    {"activity start listener",
     [](Bus& b, Destroyer& d, Recorder& w) {
         // The witness is both approver and listener, which gives the expected count of 2: one
         // approval before the start and one start event after the destroyer.
         b.run.AddStartTryer({&w, &Recorder::Approve});
         b.run.AddStartListener({&d, &Destroyer::OnEvent});
         b.run.AddStartListener({&w, &Recorder::OnEvent});
     },
     [](Bus& b) { return b.run.TryStart(); }, true, 2},
    {"activity start approver",
     [](Bus& b, Destroyer& d, Recorder& w) {
         // The destroyer says yes, yet the start fails: the activity that would have started no
         // longer exists. The second approver is not asked and no listener is told, hence 0.
         b.run.AddStartTryer({&d, &Destroyer::Approve});
         b.run.AddStartTryer({&w, &Recorder::Approve});
         b.run.AddStartListener({&w, &Recorder::OnEvent});
     },
     [](Bus& b) { return b.run.TryStart(); }, false, 0},
    {"activity stop listener",
     [](Bus& b, Destroyer& d, Recorder& w) {
         // Started before the listeners are wired, so that ForceStop has a running activity to
         // end.
         b.run.ForceStart();
         b.run.AddStopListener({&d, &Destroyer::OnEvent});
         b.run.AddStopListener({&w, &Recorder::OnEvent});
     },
     [](Bus& b) { return b.run.ForceStop(), true; }, true, 1},
    {"attempt tryer",
     [](Bus& b, Destroyer& d, Recorder& w) {
         // Unlike the activity start, the attempt reports the tryer's answer, true, even though
         // the holder is gone. Its listeners are not told.
         b.use.SetTryer({&d, &Destroyer::Approve});
         b.use.AddListener({&w, &Recorder::OnEvent});
     },
     [](Bus& b) { return b.use.Try(); }, true, 0},
    {"attempt listener (the time is written after the listeners)",
     [](Bus& b, Destroyer& d, Recorder& w) {
         // No tryer is set, because an attempt without arguments goes through without one.
         b.use.AddListener({&d, &Destroyer::OnEvent});
         b.use.AddListener({&w, &Recorder::OnEvent});
     },
     [](Bus& b) { return b.use.Try(); }, true, 1},
    {"attempt with an argument, tryer",
     [](Bus& b, Destroyer& d, Recorder& w) {
         b.heal.SetTryer({&d, &Destroyer::ApproveFloat});
         b.heal.AddListener({&w, &Recorder::OnFloat});
     },
     [](Bus& b) { return b.heal.Try(5.0f); }, true, 0},
    {"attempt with an argument, listener",
     [](Bus& b, Destroyer& d, Recorder& w) {
         // An attempt with an argument is refused until it has a tryer. This one answers without
         // touching the recorder's count, so the expected 1 is the listener call alone.
         b.heal.SetTryer({&w, [](Recorder&, float) { return true; }});
         b.heal.AddListener({&d, &Destroyer::OnFloat});
         b.heal.AddListener({&w, &Recorder::OnFloat});
     },
     [](Bus& b) { return b.heal.Try(5.0f); }, true, 1},
    {"scene event",
     [](Bus& b, Destroyer& d, Recorder& w) {
         b.used.AddListener({&d, &Destroyer::OnEvent});
         b.used.AddListener({&w, &Recorder::OnEvent});
     },
     [](Bus& b) { return b.used.Invoke(), true; }, true, 1},
};

class HolderLifetimeTest : public engine::testing::EngineTest {};

TEST_F(HolderLifetimeTest, AComponentHolderDestroyedInsideItsOwnDispatch) {
    for (const Case& c : kCases) {
        auto* holder = engine::GameObject::Create("Entity")->AddComponent<BusHolder>();
        // Reads as false once the component is destroyed, which the raw pointer cannot show.
        engine::Ref<BusHolder> alive(holder);
        // Destroys at once and not at the end of the frame, so the memory goes while the dispatch
        // is still on the stack.
        Destroyer destroyer{[&] { engine::DestroyImmediate(&holder->GetGameObject()); }};
        Recorder witness;
        c.wire(holder->bus, destroyer, witness);
        // After this call holder dangles. The checks that follow use the Ref, the witness and the
        // table, and do not go through it.
        EXPECT_EQ(c.trigger(holder->bus), c.result) << c.what;
        EXPECT_FALSE(alive) << c.what;
        EXPECT_EQ(witness.calls, c.witnessCalls) << c.what;
    }
}

TEST_F(HolderLifetimeTest, APlainHolderDeletedInsideItsOwnDispatch) {
    for (const Case& c : kCases) {
        auto holder = std::make_unique<Bus>();
        Bus* bus = holder.get();
        // Frees the bus directly, without the engine's object lifetime, so the primitives have to
        // notice the loss by themselves. The raw pointer bus dangles from then on.
        Destroyer destroyer{[&] { holder.reset(); }};
        Recorder witness;
        c.wire(*bus, destroyer, witness);
        EXPECT_EQ(c.trigger(*bus), c.result) << c.what;
        EXPECT_EQ(holder, nullptr) << c.what;
        EXPECT_EQ(witness.calls, c.witnessCalls) << c.what;
    }
}

TEST_F(HolderLifetimeTest, AHolderDeletedInANestedDispatch) {
    auto holder = std::make_unique<Bus>();
    struct Resender {
        // Points to the owning pointer and not to the bus, so the listener can reset it and the
        // test can see it become null.
        std::unique_ptr<Bus>* holder;
        int heard = 0;
        void OnEvent() {
            // The count goes up before the nested send, so the second call takes the other branch
            // and the recursion ends at depth two.
            if (heard++ == 0)
                (*holder)->ping.Send();  // the inner dispatch deletes the holder
            else
                holder->reset();
        }
    } resender{&holder};
    Recorder witness;
    holder->ping.AddListener({&resender, &Resender::OnEvent});
    holder->ping.AddListener({&witness, &Recorder::OnEvent});
    // The outer send calls the resender, which sends again. The inner send calls the resender,
    // which deletes the bus, and then the witness (1). Back in the outer send the witness is
    // called again (2), from a list whose holder is already gone.
    holder->ping.Send();
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(witness.calls, 2) << "both the inner and the outer dispatch go on";
}

}  // namespace
}  // namespace Vardex
