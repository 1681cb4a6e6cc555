// Value<T>: the three setters, the filter, payload equality and re-entrant listeners.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "../../engine/core/EngineFixture.h"
#include "Recorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Vector3.h"
#include "framework/core/Value.h"

namespace Vardex {
namespace {

using testing::Recorder;

// Drives Value<T> through its setters with small counting listeners attached, then checks the call
// counts and the held and previous values. A new value passes through the filter, is stored, and
// reaches the listeners if the result differs from the one held or the update is forced. Apply
// maps a Setter to the matching call, so one table can cover the three of them. Only the
// destroyed-object test needs the engine fixture; the others work on plain values.
enum class Setter { Set, Force, DontUpdate };

void Apply(Value<float>& v, Setter setter, float x) {
    switch (setter) {
        case Setter::Set:
            v.Set(x);
            break;
        case Setter::Force:
            v.SetAndForceUpdate(x);
            break;
        case Setter::DontUpdate:
            v.SetAndDontUpdate(x);
            break;
    }
}

TEST(ValueTest, SettersStoreAndTellListenersByTheirRules) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float initial;
        Setter setter;
        float value;
        int calls;
    };
    const Case cases[] = {
        {"Set with a new value tells", 5, Setter::Set, 7, 1},
        {"Set with the value already held does not", 5, Setter::Set, 5, 0},
        {"SetAndForceUpdate with the same value tells", 5, Setter::Force, 5, 1},
        {"SetAndDontUpdate with a new value does not", 5, Setter::DontUpdate, 7, 0},
        {"two NaNs count as equal", nan, Setter::Set, nan, 0},
        {"NaN to a number is a change", nan, Setter::Set, 1, 1},
        {"negative zero equals zero", 0.0f, Setter::Set, -0.0f, 0},
    };
    // Each row gets a new value and recorder, so no calls carry over between rows.
    for (const Case& c : cases) {
        Value<float> v{c.initial};
        Recorder r;
        v.AddChangeListener({&r, &Recorder::OnFloat});
        // Read before the setter runs, since that is what must end up as the previous value.
        const float before = v.Val();
        Apply(v, c.setter, c.value);
        EXPECT_EQ(r.calls, c.calls) << c.what;
        // Every setter overwrites the previous value with the value held before.
        EXPECT_TRUE(v.PrevVal() == before || (std::isnan(before) && std::isnan(v.PrevVal()))) << c.what;
        // Is follows the same equality as Set: it must hold for the NaN row, where a plain ==
        // would be false.
        EXPECT_TRUE(v.Is(c.value)) << c.what;
        // With no call there is no received value to compare.
        if (c.calls) {
            EXPECT_TRUE(r.lastFloat == c.value || std::isnan(c.value)) << c.what;
        }
    }
}

TEST(ValueTest, ConstructorsGiveBothValuesTheSameStart) {
    Value<float> empty;
    EXPECT_EQ(empty.Get(), 0.0f);
    EXPECT_EQ(empty.GetPreviousValue(), 0.0f);
    Value<engine::Vector3> start{engine::Vector3{1, 2, 3}};
    EXPECT_EQ(start.Val(), (engine::Vector3{1, 2, 3}));
    EXPECT_EQ(start.PrevVal(), (engine::Vector3{1, 2, 3}));
}

// A filter receives the held value and the proposed one, and what it returns is stored. Here 50
// becomes 10, and anything up to 10 passes unchanged.
float ClampToTen(const float&, const float& next) {
    return next > 10.0f ? 10.0f : next;
}
float KeepOld(const float& previous, const float&) {
    return previous;
}

TEST(ValueTest, FilterRewritesEveryNewValue) {
    Value<float> v{5.0f};
    Recorder r;
    v.AddChangeListener({&r, &Recorder::OnFloat});

    v.SetFilter({&ClampToTen});
    v.Set(50.0f);
    EXPECT_EQ(v.Val(), 10.0f);
    EXPECT_EQ(r.lastFloat, 10.0f) << "listeners get the filtered value";

    v.SetFilter({&KeepOld});
    // The filter turns 3 back into the held 10, so Set sees no change.
    v.Set(3.0f);
    EXPECT_EQ(v.Val(), 10.0f);
    EXPECT_EQ(r.calls, 1) << "a filter that restores the old value suppresses the notification";
    // The filter still applies, so 10 stays stored, but a forced update tells listeners
    // regardless.
    v.SetAndForceUpdate(3.0f);
    EXPECT_EQ(r.calls, 2);

    // A null filter removes the current one, so the 3 below is stored as given.
    v.SetFilter(nullptr);
    v.Set(3.0f);
    EXPECT_EQ(v.Val(), 3.0f);
}

TEST(ValueTest, VectorsCompareExactlyPerComponent) {
    Value<engine::Vector3> v;
    int calls = 0;
    struct Counter {
        int* calls;
        void On(const engine::Vector3&) { ++*calls; }
    } counter{&calls};
    v.AddChangeListener({&counter, &Counter::On});
    v.Set(engine::Vector3::zero);
    // The only change of the three: the value starts at zero, and the last call repeats this one.
    // A comparison with a tolerance could take 1e-7 for zero and count no call.
    v.Set(engine::Vector3{0, 0, 1e-7f});
    v.Set(engine::Vector3{0, 0, 1e-7f});
    EXPECT_EQ(calls, 1);
}

TEST(ValueTest, ObjectPayloadsCompareByIdentityAndAnEmptyValueIsNothing) {
    // Two separate allocations with equal contents, to tell identity from equality of contents.
    auto a = std::make_shared<int>(1), twin = std::make_shared<int>(1);
    Value<std::shared_ptr<int>> v;
    EXPECT_FALSE(v.Is(nullptr)) << "an object value holding nothing is never equal, even to nothing";

    int calls = 0;
    struct Counter {
        int* calls;
        void On(const std::shared_ptr<int>&) { ++*calls; }
    } counter{&calls};
    v.AddChangeListener({&counter, &Counter::On});
    // Set treats nothing and nothing as equal, although Is(nullptr) above is false; the two differ
    // on this point.
    v.Set(nullptr);
    EXPECT_EQ(calls, 0) << "two absent values are equal";
    v.Set(a);
    v.Set(a);
    EXPECT_EQ(calls, 1);
    v.Set(twin);
    EXPECT_EQ(calls, 2) << "equal contents, other object";
    EXPECT_TRUE(v.Is(twin));
    EXPECT_FALSE(v.Is(a));
    v.Set(nullptr);
    EXPECT_EQ(calls, 3);
}

class ValueOfObjectTest : public engine::testing::EngineTest {};

TEST_F(ValueOfObjectTest, ARefToADestroyedObjectCountsAsNothing) {
    auto* item = engine::GameObject::Create("Item")->AddComponent<testing::RecorderBehaviour>();
    Value<engine::Ref<testing::RecorderBehaviour>> equipped;
    equipped.Set(item);
    EXPECT_TRUE(equipped.Is(item));
    engine::Destroy(&item->GetGameObject());
    // Steps the engine after the destroy request, so that the checks below see the item as gone.
    engine::Engine::Step();
    EXPECT_FALSE(equipped.Is(nullptr)) << "holds nothing now";
    int calls = 0;
    struct Counter {
        int* calls;
        void On(const engine::Ref<testing::RecorderBehaviour>&) { ++*calls; }
    } counter{&calls};
    // Added only after the destruction, so the count covers nothing but the Set below.
    equipped.AddChangeListener({&counter, &Counter::On});
    equipped.Set(nullptr);
    EXPECT_EQ(calls, 0) << "a destroyed object and nothing are both absent";
}

// A listener that sets the value it listens to.
struct Resetter {
    Value<float>* value;
    std::vector<float> seen;
    // Records the value before setting again, so the outer value comes first in the list. The
    // nested call brings 100, which is not above 100, and the recursion ends there.
    void On(float f) {
        seen.push_back(f);
        if (f > 100.0f) value->Set(100.0f);
    }
};

TEST(ValueTest, AListenerSettingTheValueAgainCompletesBeforeTheNextListener) {
    Value<float> v;
    Resetter resetter{&v, {}};
    std::vector<float> laterSaw;
    struct Later {
        std::vector<float>* seen;
        Value<float>* value;
        // Stores pairs: the value handed over, then the value held at that moment, which can
        // differ during nested sets.
        void On(float f) { seen->push_back(f), seen->push_back(value->Val()); }
    } later{&laterSaw, &v};
    // The order of adding matters: the resetter has to run first for the nested round to finish
    // before the later listener hears of 250.
    v.AddChangeListener({&resetter, &Resetter::On});
    v.AddChangeListener({&later, &Later::On});

    v.Set(250.0f);
    EXPECT_EQ(resetter.seen, (std::vector<float>{250.0f, 100.0f}));
    // Nested dispatch (100, now 100) ran first; the outer one still hands its own value on.
    EXPECT_EQ(laterSaw, (std::vector<float>{100.0f, 100.0f, 250.0f, 100.0f}));
    EXPECT_EQ(v.Val(), 100.0f);
    // The nested Set replaced 250 with 100, so 250 is the previous value, not the initial 0.
    EXPECT_EQ(v.PrevVal(), 250.0f);
}

TEST(ValueTest, ListenersAreRemovedByAnEqualListenerAndNotCopied) {
    Value<float> v;
    Recorder r;
    v.AddChangeListener({&r, &Recorder::OnFloat});
    v.SetFilter({&ClampToTen});
    v.Set(20.0f);

    // The copy takes over the held value, 10 after the clamp, and nothing else.
    Value<float> copy{v};
    EXPECT_EQ(copy.Val(), 10.0f);
    // With the filter copied, 50 would be clamped to 10.
    copy.Set(50.0f);
    EXPECT_EQ(copy.Val(), 50.0f) << "the filter stays with the original";
    EXPECT_EQ(r.calls, 1) << "the listeners stay with the original";

    // A newly built listener with the same object and method matches the one added, so callers
    // need not keep the original.
    v.RemoveChangeListener({&r, &Recorder::OnFloat});
    // 1 differs from the held 10, so a listener still attached would be counted.
    v.Set(1.0f);
    EXPECT_EQ(r.calls, 1);
}

}  // namespace
}  // namespace Vardex
