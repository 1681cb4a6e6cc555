// Listener lists: order, duplicates, removal by an equal listener, and changes made during a dispatch.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Recorder.h"
#include "framework/core/DelegateList.h"

namespace Vardex {
namespace {

using testing::Recorder;
using Log = std::vector<std::string>;

TEST(ListenerListTest, AddRemoveAndOrder) {
    Log log;
    // Both recorders write into one log under their own names, which makes the order across
    // listeners visible.
    Recorder a{&log, "a"}, b{&log, "b"};
    // change gets a fresh list. One dispatch then follows, and expected is what that dispatch must
    // log.
    struct Case {
        const char* what;
        std::function<void(ListenerList<>&)> change;
        Log expected;
    };
    const Case cases[] = {
        {"order of adding",
         [&](auto& l) {
             l.Add({&a, &Recorder::OnEvent}), l.Add({&b, &Recorder::OnEvent});
         },
         {"a:event", "b:event"}},
        {"a duplicate runs twice",
         [&](auto& l) {
             l.Add({&a, &Recorder::OnEvent}), l.Add({&b, &Recorder::OnEvent}),
                 l.Add({&a, &Recorder::OnEvent});
         },
         {"a:event", "b:event", "a:event"}},
        {"remove by a freshly built equal listener takes the last one",
         [&](auto& l) {
             l.Add({&a, &Recorder::OnEvent}), l.Add({&b, &Recorder::OnEvent}),
                 l.Add({&a, &Recorder::OnOther});
             l.Add({&a, &Recorder::OnEvent});
             // The list is now a:event, b:event, a:other, a:event. Two entries equal this
             // listener, and the last one goes. Removing the first would leave b:event at the
             // front.
             l.Remove({&a, &Recorder::OnEvent});
         },
         {"a:event", "b:event", "a:other"}},
        {"removing an absent listener changes nothing",
         [&](auto& l) {
             l.Add({&a, &Recorder::OnEvent});
             // Two listeners are equal when both object and method match. Here the object differs,
             // and on the next line the method does.
             EXPECT_FALSE(l.Remove({&b, &Recorder::OnEvent}));
             EXPECT_FALSE(l.Remove({&a, &Recorder::OnOther}));
         },
         {"a:event"}},
        {"an empty delegate is not added", [&](auto& l) { l.Add({}); }, {}},
    };
    for (const Case& c : cases) {
        ListenerList<> list;
        // The log is shared by the cases while the list is new for each one.
        log.clear();
        c.change(list);
        list.Dispatch();
        EXPECT_EQ(log, c.expected) << c.what;
    }
}

TEST(ListenerListTest, PassesTheSameArgumentsToEveryListener) {
    ListenerList<float> list;
    Recorder a, b;
    list.Add({&a, &Recorder::OnFloat});
    list.Add({&b, &Recorder::OnFloat});
    // Dispatch returns the number of listeners it called.
    EXPECT_EQ(list.Dispatch(7.5f), 2);
    EXPECT_EQ(a.lastFloat, 7.5f);
    EXPECT_EQ(b.lastFloat, 7.5f);
}

// A listener that changes the list it is called from, or dispatches it again.
struct Meddler {
    ListenerList<>* list = nullptr;
    Log* log = nullptr;
    std::function<void()> action;
    bool done = false;
    void OnEvent() {
        log->push_back("meddler");
        if (done) return;
        // Set before the action runs, because an action that dispatches again re-enters this
        // method. Set afterwards, the recursion would not end.
        done = true;  // act on the first call only
        action();
    }
};

TEST(ListenerListTest, ChangesDuringADispatchTakeEffectFromTheNextDispatch) {
    Log log;
    Recorder a{&log, "a"}, late{&log, "late"};
    struct Case {
        const char* what;
        // Runs inside the first dispatch, from the meddler at the head of the list. first is the
        // log of that dispatch, and second the log of a later one, in which the meddler no longer
        // acts.
        std::function<void(ListenerList<>&)> duringFirst;
        Log first, second;
    };
    const Case cases[] = {
        {"an added listener waits for the next dispatch",
         [&](auto& l) {
             l.Add({&late, &Recorder::OnEvent});
         },
         {"meddler", "a:event"},
         {"meddler", "a:event", "late:event"}},
        {"a removed listener still hears the running dispatch",
         [&](auto& l) {
             // The recorder comes after the meddler and has not been called yet when it is
             // removed, but the running dispatch keeps to the listeners it started with.
             l.Remove({&a, &Recorder::OnEvent});
         },
         {"meddler", "a:event"},
         {"meddler"}},
        {"clearing the list", [&](auto& l) { l.Clear(); }, {"meddler", "a:event"}, {}},
        {"a nested dispatch sees the change and completes before the outer one goes on",
         [&](auto& l) {
             l.Remove({&a, &Recorder::OnEvent});
             l.Add({&late, &Recorder::OnEvent});
             // The inner dispatch runs over the changed list, the meddler and late. Then the outer
             // one continues with its own listeners and still calls a, which gives meddler,
             // meddler, late, a.
             l.Dispatch();
         },
         {"meddler", "meddler", "late:event", "a:event"},
         {"meddler", "late:event"}},
    };
    for (const Case& c : cases) {
        ListenerList<> list;
        // The action refers to this iteration's case and list, so the meddler must not outlive the
        // loop body.
        Meddler meddler{&list, &log, [&] { c.duringFirst(list); }};
        list.Add({&meddler, &Meddler::OnEvent});
        list.Add({&a, &Recorder::OnEvent});
        log.clear();
        list.Dispatch();
        EXPECT_EQ(log, c.first) << c.what;
        log.clear();
        list.Dispatch();
        EXPECT_EQ(log, c.second) << c.what;
    }
}

TEST(ListenerListTest, AListenerRemovingItselfRunsOnce) {
    ListenerList<> list;
    struct SelfRemover {
        ListenerList<>* list;
        int calls = 0;
        void OnEvent() {
            ++calls;
            // The listener is rebuilt from this and the method. That is enough to find the entry,
            // so no handle from Add has to be kept.
            list->Remove({this, &SelfRemover::OnEvent});
        }
    } remover{&list};
    Recorder after;
    list.Add({&remover, &SelfRemover::OnEvent});
    list.Add({&after, &Recorder::OnEvent});
    // The first dispatch calls both. The second finds only the recorder, which ends with 2 calls
    // against 1.
    list.Dispatch();
    list.Dispatch();
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(after.calls, 2);
}

TEST(ListenerListTest, AThrowingListenerEndsTheDispatchAndLeavesTheListUsable) {
    ListenerList<> list;
    Recorder before, after;
    // Shared with the thrower by pointer, so the test can end the failure without changing the
    // list.
    bool fail = true;
    struct Thrower {
        bool* fail;
        void OnEvent() {
            if (*fail) throw std::runtime_error("listener failed");
        }
    } thrower{&fail};
    list.Add({&before, &Recorder::OnEvent});
    list.Add({&thrower, &Thrower::OnEvent});
    list.Add({&after, &Recorder::OnEvent});

    EXPECT_THROW(list.Dispatch(), std::runtime_error);
    EXPECT_EQ(before.calls, 1);
    EXPECT_EQ(after.calls, 0) << "later listeners are not called";

    fail = false;
    // Had the exception left the list marked as dispatching, this addition might be held back. The
    // next dispatch calls four: before, the thrower, and after twice through its two methods.
    list.Add({&after, &Recorder::OnOther});  // the list is not stuck in its dispatch
    EXPECT_EQ(list.Dispatch(), 4);
    // Both calls come from the second dispatch, since the first one ended before reaching this
    // recorder.
    EXPECT_EQ(after.calls, 2);
}

TEST(ListenerListTest, ApproversAreAskedInOrderUpToTheFirstRefusal) {
    Log log;
    Recorder first{&log, "first"}, second{&log, "second"};
    DelegateList<bool()> approvers;
    // An empty list approves, so an action that nobody guards is allowed.
    EXPECT_TRUE(approvers.AllApprove()) << "nobody refuses an empty list";
    approvers.Add({&first, &Recorder::Approve});
    approvers.Add({&second, &Recorder::Approve});

    EXPECT_TRUE(approvers.AllApprove());
    EXPECT_EQ(log, (Log{"first:asked", "second:asked"}));
    log.clear();
    // The refusal ends the round, so second is not asked and the log holds one entry.
    first.answer = false;
    EXPECT_FALSE(approvers.AllApprove());
    EXPECT_EQ(log, (Log{"first:asked"}));
}

}  // namespace
}  // namespace Vardex
