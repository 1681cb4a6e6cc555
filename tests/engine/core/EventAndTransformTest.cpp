/*
 * Checks how the core copes with change from inside its own callbacks, where listeners, engine
 * systems and active flags are altered while they are being walked, and how transforms and lookups
 * follow the hierarchy. Both suites are aliases of one fixture, which starts the engine before
 * each test and shuts it down after, so the tests leave most of their objects to it. The message
 * test relies on Receiver's methods having been registered by name before it runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Messages.h"

namespace engine {
namespace {

using EventTest = testing::EngineTest;

TEST_F(EventTest, SubscribersMayLeaveOrJoinDuringARaiseAndDestroyedOwnersAreSkipped) {
    Event<int> event;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference and reads it only when
    // the event is raised.
    EventToken second;
    EventToken first = event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        event.Unsubscribe(second);  // removed before its turn: not called
        // Joins too late for the raise that is running and is called from the next one on.
        event.Subscribe([&](int) { calls.push_back("late"); });
    });
    second = event.Subscribe([&](int) { calls.push_back("second"); });
    GameObject* owner = GameObject::Create("Owner");
    event.Subscribe([&](int) { calls.push_back("owned"); }, owner);
    DestroyImmediate(owner);
    event.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    calls.clear();
    event.Unsubscribe(first);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
    EXPECT_TRUE(event.HasListeners());
}

struct Receiver : Behaviour {
    std::vector<std::string> got;
    void Footstep() { got.push_back("step"); }
    void Damage(int amount) { got.push_back("damage " + std::to_string(amount)); }
};
// The initialiser matters, not the value: it registers both names at program start, before a test
// sends them.
const bool kRegistered =
    Messages::Register<&Receiver::Footstep>("Footstep") && Messages::Register<&Receiver::Damage>("Damage");

TEST_F(EventTest, SendMessageReachesNamedMethodsWithTheirArgument) {
    auto* r = GameObject::Create("R")->AddComponent<Receiver>();
    EXPECT_TRUE(r->GetGameObject().SendMessage("Footstep"));
    EXPECT_TRUE(r->GetGameObject().SendMessage("Damage", 7));
    EXPECT_FALSE(r->GetGameObject().SendMessage("Nothing"));
    EXPECT_EQ(r->got, (std::vector<std::string>{"step", "damage 7"}));
    EXPECT_EQ(r->ToString(), "R (Receiver)");
}

using TransformTest = testing::EngineTest;

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPose) {
    GameObject* parent = GameObject::Create("P");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("C");
    child->GetTransform().SetPosition({10, 0, 5});

    child->GetTransform().SetParent(&parent->GetTransform(), true);
    Vector3 p = child->GetTransform().Position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.z, 5, 1e-5);
    Vector3 local = child->GetTransform().LocalPosition();
    EXPECT_NEAR(local.Magnitude(), 2.5f, 1e-5);  // 5 m away under a parent scaled by 2

    child->GetTransform().SetParent(nullptr, false);  // the local pose is kept, so it moves
    EXPECT_NEAR((child->GetTransform().Position() - local).Magnitude(), 0, 1e-5);

    // Points round-trip through a rotated, scaled parent.
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    Vector3 q{1, 2, 3};
    Vector3 back = child->GetTransform().InverseTransformPoint(child->GetTransform().TransformPoint(q));
    EXPECT_NEAR((back - q).Magnitude(), 0, 1e-4);
    EXPECT_EQ(parent->GetTransform().Find("C"), &child->GetTransform());
    // The child has been attached twice and detached once, so a leftover entry would show as 2.
    EXPECT_EQ(parent->GetTransform().ChildCount(), 1);
}

TEST_F(TransformTest, VersionChangesWhenAnAncestorMoves) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->GetTransform());
    uint64_t before = child->GetTransform().Version();
    parent->GetTransform().SetPosition({1, 2, 3});
    // The child itself is not touched, so its version has to take in its ancestors' changes.
    EXPECT_NE(child->GetTransform().Version(), before);
    EXPECT_NEAR(child->GetTransform().Position().y, 2, 1e-6);
}

TEST_F(TransformTest, LookupsRespectActiveFlagsAndOrder) {
    struct Tag : Behaviour {};
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", &root->GetTransform());
    GameObject* b = GameObject::Create("B", &root->GetTransform());
    auto* ta = a->AddComponent<Tag>();
    auto* tb = b->AddComponent<Tag>();
    // A comes first in order but is hidden, so the two kinds of lookup give different answers: B's
    // tag by default, A's when inactive objects are included.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Tag>(), tb);
    EXPECT_EQ(root->GetComponentInChildren<Tag>(true), ta);
    EXPECT_EQ(root->GetComponentsInChildren<Tag>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Tag>(true).size(), 2u);
    // The search starts at the object itself, so it finds B's own transform and not the root's.
    EXPECT_EQ(tb->GetComponentInParent<Transform>(), &b->GetTransform());
    EXPECT_EQ(FindFirstObjectByType<Tag>(), tb);
    EXPECT_FALSE(ta->IsActiveAndEnabled());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(EventTest, SystemsAddedOrRemovedDuringAPhaseJoinOrLeaveSafely) {
    struct Counting : EngineSystem {
        int advances = 0;
        EngineSystem* toAdd = nullptr;
        EngineSystem* toRemove = nullptr;
        void Advance(float) override {
            ++advances;
            if (toAdd) Engine::AddSystem(toAdd);
            if (toRemove) Engine::RemoveSystem(toRemove);
            // Cleared after one use, or the second frame would add and remove again.
            toAdd = toRemove = nullptr;
        }
    };
    Counting a, b, c;
    Engine::AddSystem(&a);
    Engine::AddSystem(&c);
    // Since a was added before c, it runs first and can remove c ahead of its turn.
    a.toAdd = &b;
    a.toRemove = &c;
    Engine::StepFrames(2);
    EXPECT_EQ(a.advances, 2);
    EXPECT_EQ(b.advances, 1);  // joined after the phase in which it was added
    EXPECT_EQ(c.advances, 0);  // removed before its turn in that very phase
    // The systems live on this test's stack, so the engine has to let go of them before the test
    // returns; c was already removed.
    Engine::RemoveSystem(&a);
    Engine::RemoveSystem(&b);
}

TEST_F(EventTest, SetActiveNestedInsideOnEnableWorks) {
    struct Opener : Behaviour {
        Ref<GameObject> other;
        void OnEnable() override {
            if (other) other->SetActive(true);
        }
    };
    struct Flag : Behaviour {
        int enables = 0;
        void OnEnable() override { ++enables; }
    };
    GameObject* b = GameObject::Create("B");
    b->SetActive(false);
    auto* flag = b->AddComponent<Flag>();
    GameObject* a = GameObject::Create("A");
    a->SetActive(false);
    // Set while A is hidden, so that OnEnable, which runs when A is shown, finds it filled in.
    a->AddComponent<Opener>()->other = b;
    a->SetActive(true);
    EXPECT_TRUE(b->ActiveInHierarchy());
    // B was hidden when Flag was added, so the one call comes from the nested SetActive.
    EXPECT_EQ(flag->enables, 1);
}

}  // namespace
}  // namespace engine
