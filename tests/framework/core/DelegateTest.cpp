// Delegate identity, owner lifetime, and what happens to delegates when their component is copied.

#include <gtest/gtest.h>

#include "../../engine/core/EngineFixture.h"
#include "Recorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"
#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"
#include "framework/core/SceneEvent.h"

namespace Vardex {
namespace {

using testing::Recorder;
using testing::RecorderBehaviour;
using VoidDelegate = Delegate<void()>;

int g_freeCalls = 0;
void FreeFunction() {
    ++g_freeCalls;
}
void OtherFreeFunction() {}

struct Base {
    int baseCalls = 0;
    void OnBase() { ++baseCalls; }
    int Twice(int v) const { return 2 * v; }
};
struct Derived : Base {};

TEST(DelegateTest, IdentityIsOwnerPlusOperation) {
    Recorder a, b;
    int captured = 1, other = 2;
    auto lambdaOf = [](int* p) { return [p] { ++*p; }; };
    struct Case {
        const char* what;
        VoidDelegate x, y;
        bool equal;
    };
    const Case cases[] = {
        {"same owner, same method", {&a, &Recorder::OnEvent}, {&a, &Recorder::OnEvent}, true},
        {"other owner", {&a, &Recorder::OnEvent}, {&b, &Recorder::OnEvent}, false},
        {"other method", {&a, &Recorder::OnEvent}, {&a, &Recorder::OnOther}, false},
        {"bound at compile time", VoidDelegate::Bind<&Recorder::OnEvent>(&a), {&a, &Recorder::OnEvent}, true},
        {"bound by the free helper", Bind<&Recorder::OnEvent>(&a), {&a, &Recorder::OnEvent}, true},
        {"free function", {&FreeFunction}, {&FreeFunction}, true},
        {"other free function", {&FreeFunction}, {&OtherFreeFunction}, false},
        {"lambda, same captures", lambdaOf(&captured), lambdaOf(&captured), true},
        {"lambda, other captures", lambdaOf(&captured), lambdaOf(&other), false},
        {"owner + lambda vs lambda alone", {&a, lambdaOf(&captured)}, lambdaOf(&captured), false},
        {"both empty", {}, nullptr, true},
        {"empty vs bound", {}, {&a, &Recorder::OnEvent}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.x == c.y, c.equal) << c.what;
}

TEST(DelegateTest, CallsMembersOfBasesConstMembersAndOwnerFirstLambdas) {
    Derived d;
    Delegate<void()> onBase{&d, &Base::OnBase};
    onBase();
    EXPECT_EQ(d.baseCalls, 1);
    Delegate<void()> bound = Bind<&Base::OnBase>(&d);
    bound();
    EXPECT_EQ(d.baseCalls, 2);

    const Derived& constOwner = d;
    Delegate<int(int)> twice{&constOwner, &Base::Twice};
    EXPECT_EQ(twice(21), 42);

    Delegate<int(int)> withOwner{&d, [](Derived& self, int v) { return self.baseCalls + v; }};
    EXPECT_EQ(withOwner(10), 12);

    g_freeCalls = 0;
    Delegate<void()> free{&FreeFunction};
    free();
    EXPECT_EQ(g_freeCalls, 1);
}

TEST(DelegateTest, NullOwnerOrNullFunctionGivesAnEmptyDelegate) {
    Recorder* none = nullptr;
    void (*noFunction)() = nullptr;
    const VoidDelegate cases[] = {{none, &Recorder::OnEvent}, {noFunction}, {}};
    for (const VoidDelegate& d : cases) {
        EXPECT_FALSE(d.IsBound());
        EXPECT_FALSE(d.IsLive());
        d();  // calling an empty delegate does nothing
    }
    Delegate<int()> empty;
    EXPECT_EQ(empty(), 0);
}

class DelegateOwnerTest : public engine::testing::EngineTest {};

TEST_F(DelegateOwnerTest, DelegateOfADestroyedComponentIsDeadAndSkipped) {
    auto* owner = engine::GameObject::Create("Owner")->AddComponent<RecorderBehaviour>();
    Delegate<bool()> approve{owner, &RecorderBehaviour::Approve};
    EXPECT_TRUE(approve.IsLive());
    EXPECT_TRUE(approve());

    ListenerList<> list;
    list.Add({owner, &RecorderBehaviour::OnEvent});
    Recorder plain;
    list.Add({&plain, &Recorder::OnEvent});

    engine::Destroy(&owner->GetGameObject());
    engine::Engine::Step();

    EXPECT_FALSE(approve.IsLive());
    EXPECT_FALSE(approve());  // the empty answer, not a call into freed memory
    EXPECT_EQ(list.Dispatch(), 1);
    EXPECT_EQ(plain.calls, 1);
    EXPECT_EQ(list.Count(), 1u) << "the dead entry is dropped after the dispatch";
}

// A component whose settings include a designer-wired event and whose run-time wiring is a listener list.
class Trigger : public engine::Behaviour {
public:
    SceneEvent<> onFire;
    ListenerList<> wiring;
};

TEST_F(DelegateOwnerTest, InstantiateRedirectsSceneEventsIntoTheCopyAndDropsRunTimeWiring) {
    engine::Prefab prefab("Gun", [](engine::GameObject& root) {
        auto* trigger = root.AddComponent<Trigger>();
        auto* counter =
            engine::GameObject::Create("Counter", &root.GetTransform())->AddComponent<RecorderBehaviour>();
        trigger->onFire.AddListener({counter, &RecorderBehaviour::OnEvent});
        trigger->wiring.Add({counter, &RecorderBehaviour::OnEvent});
    });
    Recorder outside;
    prefab.Root()->GetComponent<Trigger>()->onFire.AddListener({&outside, &Recorder::OnEvent});

    engine::GameObject* first = engine::Instantiate(prefab.Root());
    engine::GameObject* second = engine::Instantiate(prefab.Root());
    first->GetComponent<Trigger>()->onFire.Invoke();

    auto countOf = [](engine::GameObject* go) {
        return go->GetComponentInChildren<RecorderBehaviour>()->calls;
    };
    EXPECT_EQ(countOf(first), 1);
    EXPECT_EQ(countOf(second), 0);
    EXPECT_EQ(prefab.Root()->GetComponentInChildren<RecorderBehaviour>(true)->calls, 0);
    EXPECT_EQ(outside.calls, 1) << "listeners outside the copied tree keep their owner";
    EXPECT_TRUE(first->GetComponent<Trigger>()->wiring.Empty());
}

}  // namespace
}  // namespace Vardex
