// References, copies and templates: Refs to interfaces, Ref identity, configuring a copy before its
// creation calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"

namespace engine {
namespace {

struct IDamageable {
    virtual ~IDamageable() = default;
    virtual void TakeDamage(int amount) = 0;
};

struct Crate : Behaviour, IDamageable {
    int health = 10;
    int healthAtAwake = -1;
    void Awake() override { healthAtAwake = health; }
    void TakeDamage(int amount) override { health -= amount; }
};

using ObjectModelTest = testing::EngineTest;

TEST_F(ObjectModelTest, RefToAnInterfaceResolvesAndReadsNullOnceDestroyed) {
    auto* crate = GameObject::Create("Crate")->AddComponent<Crate>();
    Ref<IDamageable> target(static_cast<IDamageable*>(crate));
    Ref<IDamageable> converted = Ref<Crate>(crate);
    ASSERT_TRUE(target);
    EXPECT_EQ(target, converted);
    target->TakeDamage(3);
    EXPECT_EQ(crate->health, 7);
    // An interface implemented by something that is not an engine object names nothing.
    struct Loose : IDamageable {
        void TakeDamage(int) override {}
    } loose;
    EXPECT_FALSE(Ref<IDamageable>(&loose));

    DestroyImmediate(&crate->GetGameObject());
    EXPECT_FALSE(target);
    EXPECT_EQ(target.Get(), nullptr);
}

TEST_F(ObjectModelTest, RefsCompareBySlotAndGenerationSoTwoDestroyedTargetsDiffer) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    const Ref<GameObject> ra(a), rb(b), ra2(a);
    EXPECT_EQ(ra, ra2);
    EXPECT_NE(ra, rb);
    DestroyImmediate(a);
    DestroyImmediate(b);
    EXPECT_NE(ra, rb);  // two different zombies, both dead, are still two zombies
    EXPECT_EQ(ra, ra2);
    EXPECT_TRUE(ra == nullptr);
    EXPECT_TRUE(rb == nullptr);
    // A new object in a reused slot is not the old one.
    const Ref<GameObject> reused(GameObject::Create("C"));
    EXPECT_NE(reused, ra);
    EXPECT_NE(reused, rb);
}

TEST_F(ObjectModelTest, ConfigureRunsOnTheCopyBeforeItsCreationCalls) {
    Prefab prefab("Crate", [](GameObject& root) { root.AddComponent<Crate>(); });
    GameObject* parent = GameObject::Create("Pile");
    std::vector<std::string> seen;
    GameObject* copy = Instantiate(prefab.Root(), &parent->GetTransform(), [&](GameObject& c) {
        auto* crate = c.GetComponent<Crate>();
        seen.push_back(crate->IsAwake() ? "awake" : "not awake");
        crate->health = 50;
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"not awake"}));
    EXPECT_EQ(copy->GetComponent<Crate>()->healthAtAwake, 50);
    EXPECT_EQ(copy->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(prefab.Root()->GetComponent<Crate>()->health, 10);  // the template is untouched

    GameObject* placed = Instantiate(prefab.Root(), Vector3{1, 2, 3}, Quaternion::identity, nullptr,
                                     [](GameObject& c) { c.GetComponent<Crate>()->health = 5; });
    EXPECT_EQ(placed->GetComponent<Crate>()->healthAtAwake, 5);
    EXPECT_EQ(placed->GetTransform().Position(), (Vector3{1, 2, 3}));

    // A callback that destroys the copy at once leaves nothing behind and returns null.
    EXPECT_EQ(Instantiate(prefab.Root(), nullptr, [](GameObject& c) { DestroyImmediate(&c); }), nullptr);
}

}  // namespace
}  // namespace engine
