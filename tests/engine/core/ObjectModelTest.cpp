// References, copies and templates: Refs to interfaces, Ref identity, configuring a copy before its
// creation calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/ActionList.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

// Carries no engine base, so a Ref to it must find the engine object behind the interface pointer
// at run time.
struct IDamageable {
    virtual ~IDamageable() = default;
    virtual void TakeDamage(int amount) = 0;
};

struct Crate : Behaviour, IDamageable {
    int health = 10;
    // Stays -1 until Awake copies health into it, so a later read shows which value was in place
    // when Awake ran and not what was written afterwards.
    int healthAtAwake = -1;
    void Awake() override { healthAtAwake = health; }
    void TakeDamage(int amount) override { health -= amount; }
};

using ObjectModelTest = testing::EngineTest;

TEST_F(ObjectModelTest, RefToAnInterfaceResolvesAndReadsNullOnceDestroyed) {
    auto* crate = GameObject::Create("Crate")->AddComponent<Crate>();
    // Behaviour is the first base and IDamageable the second, so this pointer normally differs in
    // address from crate; the comparison with converted checks that both routes lead to the same
    // target.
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
    // Comparing with nullptr asks whether the target is alive, while comparing two Refs asks
    // whether they name the same object. Both Refs therefore equal nullptr here and still differ
    // from each other, so equality must not be chained through null.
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
    // The callback runs inside Instantiate, after the components are copied and before Awake.
    // Health goes from the template's 10 to 50 in it, so Awake records 50; setting health after
    // Instantiate returned would have left 10 in healthAtAwake.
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

// Makes one copy per Update. A null result, as from a missing template, adds nothing, so the size
// of spawned counts the successful copies.
struct Spawner : Behaviour {
    Ref<GameObject> zombieTemplate;
    std::vector<Ref<GameObject>> spawned;
    void Update() override {
        if (GameObject* z = Instantiate(zombieTemplate.Get())) spawned.emplace_back(z);
    }
};

TEST_F(ObjectModelTest, ASceneOwnedTemplateLivesAsLongAsItsScene) {
    Ref<GameObject> kept;
    SceneManager::SetBuildList({{"Yard",
                                 [&](Scene& scene) {
                                     auto* spawner = GameObject::Create("Spawner")->AddComponent<Spawner>();
                                     spawner->zombieTemplate = scene.AddPrefab(
                                         "Zombie", [](GameObject& root) { root.AddComponent<Crate>(); });
                                     kept = spawner->zombieTemplate;
                                 }},
                                {"Empty", [](Scene&) {}}});
    SceneManager::LoadSceneImmediate(0);
    Engine::StepFrames(3);
    auto* spawner = FindFirstObjectByType<Spawner>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->IsTemplate());
    EXPECT_EQ(spawner->spawned.size(), 3u);
    EXPECT_NE(spawner->spawned[0]->GetComponent<Crate>(), nullptr);
    // Only requests the switch, which happens at the end of a frame, so the Step is needed before
    // the template can be gone.
    SceneManager::LoadScene(1);
    Engine::Step();
    EXPECT_FALSE(kept) << "destroyed with its scene";
}

TEST_F(ObjectModelTest, InstantiateOfAMissingTemplateNamesTheCallerOnceAndReturnsNull) {
    LogCapture log;
    auto* spawner = GameObject::Create("Gate")->AddComponent<Spawner>();
    Engine::Step();
    EXPECT_TRUE(spawner->spawned.empty());
    EXPECT_EQ(log.Count("The object you want to instantiate is null. (called from 'Gate (Spawner)')"), 1);
    EXPECT_EQ(Instantiate(static_cast<Crate*>(nullptr), Vector3::zero, Quaternion::identity), nullptr);
    // The shorter text is also part of the first message, so the total is 2: one from Spawner's
    // Update and one from the direct call above.
    EXPECT_EQ(log.Count("The object you want to instantiate is null."), 2);
}

int g_zombieBuilds = 0;
// A global is constructed before the tests run, when there is no engine to build in. The builder
// therefore waits for Engine::Initialize, and runs again after each restart because Shutdown drops
// the template.
ProgramPrefab g_zombie("Zombie", [](GameObject& root) {
    ++g_zombieBuilds;
    root.AddComponent<Crate>()->health = 30;
});

TEST_F(ObjectModelTest, AProgramTemplateIsRebuiltForEveryFreshEngine) {
    for (int restart = 0; restart < 3; ++restart) {
        // The count is shared by the whole program and grows with each Initialize, so the test
        // compares with the value saved here and not with a fixed number.
        const int builds = g_zombieBuilds;
        Engine::Shutdown();
        EXPECT_EQ(g_zombie.Root(), nullptr) << "no engine, no template";
        Engine::Initialize();
        EXPECT_EQ(g_zombieBuilds, builds + 1) << "built once by Initialize";
        ASSERT_NE(g_zombie.Root(), nullptr);
        GameObject* z = Instantiate(g_zombie);
        ASSERT_NE(z, nullptr);
        EXPECT_EQ(z->GetComponent<Crate>()->healthAtAwake, 30);
        EXPECT_EQ(g_zombieBuilds, builds + 1);
    }
}

// The copy rule: run-time listeners stay with the original, scene-bound calls follow the copy.
struct HitBox : Behaviour {
    Event<int> damaged;
    ActionList<int> hit;
    int hits = 0;
    void OnHit(int amount) { hits += amount; }
};
// The initialiser runs at program start, so the name "OnHit" is known before a test makes a
// persistent call that refers to the method by string.
const bool kOnHitRegistered = Messages::Register<&HitBox::OnHit>("OnHit");

struct Uncopyable : Behaviour {
    // Declaring the copy constructor, even as deleted, suppresses the implicit default
    // constructor, which AddComponent needs to create the component.
    Uncopyable() = default;
    Uncopyable(const Uncopyable&) = delete;
};
// Turns "does this call compile" into a bool. It can report false only while Instantiate turns the
// type away in its signature; an error inside its body would stop the build instead.
template <class T>
concept CanInstantiate = requires(const T* t) {
    Instantiate(t, Vector3::zero, Quaternion::identity);
};
static_assert(CanInstantiate<Crate>);
static_assert(!CanInstantiate<Uncopyable>, "a copy's handle must be copyable");

TEST_F(ObjectModelTest, CopiesStartWithoutRunTimeListenersAndKeepRemappedSceneCalls) {
    GameObject* outside = GameObject::Create("Hud");
    auto* hud = outside->AddComponent<HitBox>();
    GameObject* original = GameObject::Create("Zombie");
    auto* box = original->AddComponent<HitBox>();
    int heard = 0;
    box->damaged.Subscribe([&](int) { ++heard; });
    box->hit.AddListener([&](int) { ++heard; });
    // The target decides what happens on a copy: box belongs to the copied object, so call 0 is
    // redirected to the copy's HitBox, while hud lies outside and call 1 keeps its target.
    box->hit.AddPersistentCall(PersistentCall::WithEventValue(box, "OnHit"));  // inside the tree
    box->hit.AddPersistentCall(PersistentCall::WithEventValue(hud, "OnHit"));  // outside it

    auto* copy = Instantiate(original)->GetComponent<HitBox>();
    EXPECT_FALSE(copy->damaged.HasListeners());
    EXPECT_EQ(copy->hit.ListenerCount(), 0);
    ASSERT_EQ(copy->hit.GetPersistentEventCount(), 2);
    EXPECT_EQ(copy->hit.GetPersistentCall(0).target.Get(), copy);
    EXPECT_EQ(copy->hit.GetPersistentCall(1).target.Get(), hud);
    // Raise finds no listener on the copy. Invoke(5) then makes the two persistent calls, which
    // puts 5 in the copy and 5 in hud and leaves the original at 0.
    copy->damaged.Raise(5);
    copy->hit.Invoke(5);
    EXPECT_EQ(heard, 0) << "the copy's damage must not reach the original's listeners";
    EXPECT_EQ(copy->hits, 5);
    EXPECT_EQ(box->hits, 0);
    EXPECT_EQ(hud->hits, 5);
    box->damaged.Raise(1);
    EXPECT_EQ(heard, 1);
}

TEST_F(ObjectModelTest, AComponentWithoutACopyConstructorIsRefusedOnATemplate) {
    LogCapture log;
    Uncopyable* added = nullptr;
    Prefab prefab("Bad", [&](GameObject& root) { added = root.AddComponent<Uncopyable>(); });
    // A builder gets null back for a refused component, so it must test the result before using
    // it.
    EXPECT_EQ(added, nullptr);
    EXPECT_EQ(prefab.Root()->GetComponent<Uncopyable>(), nullptr);
    EXPECT_TRUE(
        log.Contains("AddComponent: 'Uncopyable' has no copy constructor, so it can't be part of the "
                     "template 'Bad'; it was not added."));
    // A live object may hold one; copying that object leaves it out with an error.
    GameObject* live = GameObject::Create("Live");
    EXPECT_NE(live->AddComponent<Uncopyable>(), nullptr);
}

}  // namespace
}  // namespace engine
