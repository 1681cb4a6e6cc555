// Delegate identity, owner lifetime, and what happens to delegates when their component is copied.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "../../engine/core/EngineFixture.h"
#include "Recorder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"
#include "framework/core/Attempt.h"
#include "framework/core/Delegate.h"
#include "framework/core/DelegateList.h"
#include "framework/core/SceneEvent.h"

namespace Vardex {
namespace {

using testing::Recorder;
using testing::RecorderBehaviour;
using VoidDelegate = Delegate<void()>;

// Global, so its count outlives a single test; a test that reads it sets it to zero first.
int g_freeCalls = 0;
void FreeFunction() {
    ++g_freeCalls;
}
// Same signature as FreeFunction but another address, which is what the identity test needs; it is
// compared, not called.
void OtherFreeFunction() {}

// Has a plain and a const member, so that both can be bound through a Derived owner whose type is
// not the class named in the member pointer.
struct Base {
    int baseCalls = 0;
    void OnBase() { ++baseCalls; }
    int Twice(int v) const { return 2 * v; }
};
struct Derived : Base {};

TEST(DelegateTest, IdentityIsOwnerPlusOperation) {
    Recorder a, b;
    int captured = 1, other = 2;
    // Holds a single lambda expression, so its results share one closure type and can differ only
    // in the captured pointer. Two lambdas written out separately would differ in type and could
    // not test the captures alone.
    auto lambdaOf = [](int* p) { return [p] { ++*p; }; };
    struct Case {
        const char* what;
        VoidDelegate x, y;
        bool equal;
    };
    // The two sides of a row are built separately, so equality has to come from owner and
    // operation, not from a shared object. It must also hold across ways of binding: a method
    // bound at compile time equals the same method passed as a member pointer.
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

// Leaves garbage where the next call's frame goes, so a closure with padding would carry other bytes.
[[gnu::noinline]] void StainStack(unsigned char noise) {
    // Volatile keeps the compiler from dropping these writes as dead stores; without it the array
    // could vanish and leave the stack unstained.
    volatile unsigned char bytes[256];
    for (auto& b : bytes) b = noise;
}
// Equal panel, index and other must give equal listeners whatever the noise. The index is
// pointer-sized so that no padding lies beside the captured pointer; a plain int there would be
// refused on a 64-bit target. Staying out of line gives the closure a frame of its own, built
// after the stack was stained.
[[gnu::noinline]] VoidDelegate SlotListener(unsigned char noise, Recorder* panel, std::intptr_t index,
                                            Recorder* other) {
    StainStack(noise);
    return {panel,
            [index, other](Recorder& self) { self.calls += static_cast<int>(index) + (other ? 1 : 0); }};
}

TEST(DelegateTest, CapturesAreKeptOnlyWhenTheirBytesAreTheirValue) {
    using D = VoidDelegate;
    // These variables exist only to be captured; their values never matter, since the checks below
    // look at closure types.
    int index = 0;
    bool flag = false;
    float amount = 0;
    std::intptr_t wideIndex = 0;
    Recorder *p = nullptr, *q = nullptr, *r = nullptr, *s = nullptr, *t = nullptr;
    auto none = [] {};
    // On a 64-bit target the int takes four bytes and the pointer after it must start at a
    // multiple of eight, which leaves four bytes with no defined value. Two equal closures could
    // then differ when compared by bytes.
    auto intNextToPointer = [index, p] { (void)index, (void)p; };
    auto aFloat = [amount] { (void)amount; };
    auto flagNextToPointer = [flag, p] { (void)flag, (void)p; };
    auto widened = [wideIndex, p] { (void)wideIndex, (void)p; };
    auto twoInts = [index, other = index] { (void)index, (void)other; };
    auto fourPointers = [p, q, r, s] { (void)p, (void)q, (void)r, (void)s; };
    auto fivePointers = [p, q, r, s, t] { (void)p, (void)q, (void)r, (void)s, (void)t; };
    auto aString = [text = std::string()] { (void)text; };
    auto aReference = [&index] { (void)index; };
    // Checked at compile time, so a change that loosens or tightens what a delegate can hold
    // breaks the build. With eight-byte pointers, four captures take 32 bytes and fit, while five
    // take 40 and do not.
    static_assert(D::CanHold<decltype(none)>);
    static_assert(D::CanHold<decltype(widened)>);
    static_assert(D::CanHold<decltype(twoInts)>);
    static_assert(D::CanHold<decltype(fourPointers)>, "four pointers fit");
    static_assert(D::CanHold<void (Recorder::*)()>);
    static_assert(!D::CanHold<decltype(intNextToPointer)>, "padding between the captures");
    static_assert(!D::CanHold<decltype(flagNextToPointer)>, "padding between the captures");
    static_assert(!D::CanHold<decltype(aFloat)>, "+0 and -0 differ in their bytes");
    static_assert(!D::CanHold<decltype(fivePointers)>, "too large");
    static_assert(!D::CanHold<decltype(aString)>, "not trivially copyable");
    static_assert(!D::CanHold<decltype(aReference)>, "capture the address instead");

    // Equal listeners built apart are equal, whatever was on the stack.
    Recorder panel, other;
    ListenerList<> list;
    // Added over one stain and removed over another. The first removal differs only in the index,
    // 2 against 3, and must miss, which shows that captures take part in the comparison; the
    // second matches although the stack held other bytes.
    list.Add(SlotListener(0xAB, &panel, 3, &other));
    EXPECT_FALSE(list.Remove(SlotListener(0x00, &panel, 2, &other)));
    EXPECT_TRUE(list.Remove(SlotListener(0x00, &panel, 3, &other)));
    EXPECT_TRUE(list.Empty());

    // Each pointer adds its own power of ten, so the sums tell which captures arrived: p and s
    // give panel 1 + 1000 = 1001, q and r give other 10 + 100 = 110. A capture lost, or swapped
    // between the two recorders, would change them.
    VoidDelegate four{&panel, [p = &panel, q = &other, r = &other, s = &panel](Recorder&) {
                          p->calls += 1, q->calls += 10, r->calls += 100, s->calls += 1000;
                      }};
    four();
    EXPECT_EQ(panel.calls, 1001);
    EXPECT_EQ(other.calls, 110);
    // Without captures there is no value to tell two closures apart, so the closure type alone has
    // to decide.
    VoidDelegate none1{none}, none2{[] {}};
    EXPECT_EQ(none1, VoidDelegate{none}) << "a lambda without captures equals itself";
    EXPECT_FALSE(none1 == none2) << "two lambdas are two operations";
}

TEST(DelegateTest, AnOwnerHeldBySharedPtrIsHeldWeakly) {
    auto slot = std::make_shared<Recorder>();
    ListenerList<> list;
    // Three ways to name a shared owner: a shared_ptr with a method, a weak_ptr through Bind, and
    // a shared_ptr with a lambda that receives the owner. Dispatch returns how many listeners it
    // called.
    list.Add({slot, &Recorder::OnEvent});
    list.Add(Bind<&Recorder::OnOther>(std::weak_ptr<Recorder>(slot)));
    list.Add({slot, [](Recorder& self) { self.Note("lambda"); }});
    EXPECT_EQ(list.Dispatch(), 3);
    EXPECT_EQ(slot->calls, 3);

    EXPECT_FALSE(list.Remove({std::make_shared<Recorder>(), &Recorder::OnEvent})) << "another owner";
    EXPECT_FALSE(list.Remove({slot.get(), &Recorder::OnEvent})) << "a plain pointer is another kind of owner";
    EXPECT_TRUE(list.Remove({slot, &Recorder::OnEvent})) << "an equal listener built afresh";
    EXPECT_EQ(list.Count(), 2u);

    Delegate<bool()> approve{std::weak_ptr<Recorder>(slot), &Recorder::Approve};
    Attempt<> attempt;
    // Makes the live tryer refuse, so the success after the reset can only come from the tryer no
    // longer counting.
    slot->answer = false;
    attempt.SetTryer(approve);
    EXPECT_FALSE(attempt.Try());

    // Drops the last strong reference. The list, the delegate and the attempt hold the Recorder
    // only weakly, so it is freed here.
    slot.reset();
    EXPECT_FALSE(approve.IsLive());
    EXPECT_FALSE(approve()) << "the empty answer, not a call into freed memory";
    EXPECT_TRUE(attempt.Try()) << "a tryer whose owner is gone counts as none";
    EXPECT_EQ(list.Dispatch(), 0);
    EXPECT_TRUE(list.Empty()) << "dead entries are dropped after the dispatch";
    // An owner already missing when the delegate is made gives an unbound delegate.
    EXPECT_FALSE((VoidDelegate{std::weak_ptr<Recorder>(), &Recorder::OnEvent}.IsBound()));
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

    // The owner arrives as the first parameter and the call's own arguments follow: baseCalls is 2
    // by now, so 2 + 10 = 12.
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
    // With a return type, an empty call yields that type's zero value.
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
    // Added after the component's entry and still alive, so the dispatch has to step over the dead
    // entry and reach this one.
    Recorder plain;
    list.Add({&plain, &Recorder::OnEvent});

    // The checks follow a Step, by which time the destruction has been carried out. From there on
    // the owner pointer must not be dereferenced; only the delegates are asked.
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
        // The counter sits inside the tree that gets copied. Both containers receive the same
        // listener, so any difference in a copy comes from the container type.
        auto* counter =
            engine::GameObject::Create("Counter", &root.GetTransform())->AddComponent<RecorderBehaviour>();
        trigger->onFire.AddListener({counter, &RecorderBehaviour::OnEvent});
        trigger->wiring.Add({counter, &RecorderBehaviour::OnEvent});
    });
    Recorder outside;
    prefab.Root()->GetComponent<Trigger>()->onFire.AddListener({&outside, &Recorder::OnEvent});

    engine::GameObject* first = engine::Instantiate(prefab.Root());
    engine::GameObject* second = engine::Instantiate(prefab.Root());
    // Only the first copy fires. Counts of 1, 0 and 0 for first, second and prefab show that each
    // copy's event points at its own counter.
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
