/*
 * Pins down the order in which the engine calls a behaviour's methods through creation, copying,
 * hiding, showing and destruction. Recorder appends its tag and the call's name to one shared
 * list; a test clears the list, acts and usually compares all of it, so an extra, missing or
 * reordered call fails. Comparing before or after Engine::Step tells calls made at once from those
 * that wait for a frame. The last two tests turn to references: what they read after destruction
 * and where they point after a copy.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

std::vector<std::string> g_calls;

// The tag is carried along by copying, so a copy made by Instantiate logs under the same names as
// its original.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string t = "?") : tag(std::move(t)) {}
    std::string tag;
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// The tag doubles as the object's name, which lets GameObject::Find reach it. On an active object
// Awake and OnEnable are logged before this returns.
Recorder* MakeRecorder(const std::string& tag, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(tag, parent);
    return go->AddComponent<Recorder>(tag);
}

using Calls = std::vector<std::string>;

class LifecycleTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetFixedDeltaTime(100.0f);  // these tests look at frame calls; physics steps have their own
        g_calls.clear();
    }
};

struct LifecycleCase {
    const char* name;
    std::function<void()> act;  // runs after the scene is loaded and settled
    // Whole log lines in one table; the reactivation test gives bare tags and adds the call names
    // itself.
    Calls expected;
};

TEST_F(LifecycleTest, CallOrderAcrossLoadInstantiateActivationAndDestroy) {
    // A scene with a parent and a child: creation calls of the whole scene before any Start.
    SceneManager::SetBuildList({{"Level", [](Scene&) {
                                     Recorder* a = MakeRecorder("A");
                                     MakeRecorder("B", &a->GetTransform());
                                 }}});
    SceneManager::LoadSceneImmediate(0);
    Time::SetFixedDeltaTime(100.0f);  // a load resets the step
    Engine::Step(0.01f);              // below one physics step: no FixedUpdate
    // The load makes the first four calls and the step the other six: Start, Update and LateUpdate
    // each run for both objects before the next begins.
    EXPECT_EQ(g_calls, (Calls{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "A.Start", "B.Start",
                              "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));

    // The cases run in this order on one scene: the copy from the first and the pending
    // destruction from the last both show in the frame checked afterwards.
    const std::vector<LifecycleCase> cases = {
        {"instantiate runs creation calls inside the call",
         [] {
             auto* a = GameObject::Find("A");
             Instantiate(a);
         },
         {"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable"}},
        {"deactivate disables the subtree, reactivate enables it",
         [] {
             auto* a = GameObject::Find("A");
             a->SetActive(false);
             a->SetActive(true);
         },
         {"A.OnDisable", "B.OnDisable", "A.OnEnable", "B.OnEnable"}},
        {"destroy waits for the end of the frame", [] { Destroy(GameObject::Find("B")); }, {}},
    };
    for (const auto& c : cases) {
        g_calls.clear();
        c.act();
        // Compared before any step, so the list holds just what ran inside the call; for Destroy
        // that is nothing.
        EXPECT_EQ(g_calls, c.expected) << c.name;
    }
    g_calls.clear();
    Engine::Step(0.01f);
    // The copy starts this frame; the destroyed B runs its frame and then goes.
    Calls frame{"A.Start",      "B.Start",      "A.Update",     "B.Update",     "A.Update",    "B.Update",
                "A.LateUpdate", "B.LateUpdate", "A.LateUpdate", "B.LateUpdate", "B.OnDisable", "B.OnDestroy"};
    // A.Start and B.Start come once, for the copy: the originals started in the earlier step, and
    // being shown again does not repeat it.
    EXPECT_EQ(g_calls, frame);
}

TEST_F(LifecycleTest, StartWaitsWhileHidden) {
    Recorder* r = MakeRecorder("H");
    r->GetGameObject().SetActive(false);
    Engine::StepFrames(3);
    EXPECT_EQ(g_calls, (Calls{"H.Awake", "H.OnEnable", "H.OnDisable"}));
    g_calls.clear();
    r->GetGameObject().SetActive(true);
    Engine::Step(0.01f);
    // Awake is not repeated, and Start comes in the first frame in which the object is visible.
    EXPECT_EQ(g_calls, (Calls{"H.OnEnable", "H.Start", "H.Update", "H.LateUpdate"}));
}

// Removes itself as it wakes: the behaviours after it on the object still run.
class SelfRemover : public Behaviour {
public:
    void Awake() override { DestroyImmediate(this); }
};

TEST_F(LifecycleTest, HidingAndShowingAHierarchyStopsAndResumesItsUpdates) {
    Recorder* parent = MakeRecorder("P");
    MakeRecorder("C", &parent->GetTransform());
    Engine::Step(0.01f);
    g_calls.clear();
    parent->GetGameObject().SetActive(false);
    Engine::Step(0.01f);
    EXPECT_EQ(g_calls, (Calls{"P.OnDisable", "C.OnDisable"}));
    g_calls.clear();
    parent->GetGameObject().SetActive(true);
    Engine::Step(0.01f);
    EXPECT_EQ(g_calls,
              (Calls{"P.OnEnable", "C.OnEnable", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}));

    GameObject* go = GameObject::Create("S");
    // Hidden before the components are added, so both wake inside the later SetActive(true), where
    // the first removes itself while the object's behaviours are being walked.
    go->SetActive(false);
    go->AddComponent<SelfRemover>();
    go->AddComponent<Recorder>("S");
    go->SetActive(true);
    Engine::Step(0.01f);
    g_calls.clear();
    go->SetActive(false);
    go->SetActive(true);
    Engine::Step(0.01f);
    // P and C log this frame too, so the test looks for one entry instead of comparing the list.
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "S.Update"), g_calls.end());
}

TEST_F(LifecycleTest, DormantObjectAwakensOnFirstActivation) {
    GameObject* go = GameObject::Create("D");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>("D");
    Engine::Step();
    EXPECT_TRUE(g_calls.empty());
    EXPECT_FALSE(r->IsAwake());
    go->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"D.Awake", "D.OnEnable"}));
}

// Showing and hiding a tree again and again calls exactly its objects of the moment, in hierarchy order,
// whatever changed in between.
TEST_F(LifecycleTest, ReactivationFollowsEveryHierarchyChangeSinceTheLastOne) {
    Recorder* root = MakeRecorder("R");
    Transform* r = &root->GetTransform();
    MakeRecorder("A", r);
    Recorder* b = MakeRecorder("B", r);
    MakeRecorder("D", &b->GetTransform());
    auto toggle = [&] {
        g_calls.clear();
        root->GetGameObject().SetActive(false);
        root->GetGameObject().SetActive(true);
    };
    auto find = [](const char* name) { return &GameObject::Find(name)->GetTransform(); };
    // Walks the tree once before any change, so that an order remembered from this walk would be
    // out of date in the cases below.
    toggle();
    // Each case starts from the tree the one before it left. C is added last under R, goes to the
    // front, then under D, which puts it after D in the depth-first walk; A leaves, and C is
    // destroyed, leaving R, B, D.
    const std::vector<LifecycleCase> cases = {
        {"a child added", [&] { MakeRecorder("C", r); }, {"R", "A", "B", "D", "C"}},
        {"a child moved to the front", [&] { find("C")->SetSiblingIndex(0); }, {"R", "C", "A", "B", "D"}},
        {"a child moved under a grandchild",
         [&] { find("C")->SetParent(find("D")); },
         {"R", "A", "B", "D", "C"}},
        {"a child moved out", [&] { find("A")->SetParent(nullptr); }, {"R", "B", "D", "C"}},
        {"a grandchild destroyed", [&] { DestroyImmediate(GameObject::Find("C")); }, {"R", "B", "D"}},
    };
    for (const auto& c : cases) {
        // Runs before toggle clears the list, so calls made by the change itself do not count.
        c.act();
        toggle();
        Calls expected;
        for (const std::string& tag : c.expected) expected.push_back(tag + ".OnDisable");
        for (const std::string& tag : c.expected) expected.push_back(tag + ".OnEnable");
        EXPECT_EQ(g_calls, expected) << c.name;
    }
}

// Destroys another object of its tree from its enable or disable call: the walk skips what is gone.
class Destroyer : public Recorder {
public:
    using Recorder::Recorder;
    // Reads null once the object is gone, so a later call does not destroy it twice.
    Ref<GameObject> victim;
    bool onEnable = true;
    void OnEnable() override {
        Recorder::OnEnable();
        if (onEnable && victim) DestroyImmediate(victim.Get());
    }
    void OnDisable() override {
        Recorder::OnDisable();
        if (!onEnable && victim) DestroyImmediate(victim.Get());
    }
};

TEST_F(LifecycleTest, AnObjectDestroyedByAnEarlierCallOfTheSameWalkIsSkipped) {
    for (const bool onEnable : {true, false}) {
        Recorder* root = MakeRecorder("R");
        GameObject* killerObject = GameObject::Create("K", &root->GetTransform());
        Recorder* victim = MakeRecorder("V", &root->GetTransform());
        MakeRecorder("W", &victim->GetTransform());
        MakeRecorder("X", &root->GetTransform());
        // Adding the component to an active object enables it at once, while victim is still
        // empty, so nothing is destroyed yet.
        auto* killer = killerObject->AddComponent<Destroyer>("K");
        killer->victim = &victim->GetGameObject();
        killer->onEnable = onEnable;
        // Showing needs a hidden tree to start from; the killer destroys nothing on this disable
        // call because its onEnable is true.
        if (onEnable) root->GetGameObject().SetActive(false);
        g_calls.clear();
        root->GetGameObject().SetActive(onEnable);
        const char* call = onEnable ? ".OnEnable" : ".OnDisable";
        // Destroyed while hidden (inactive, or still enabled ahead of the disabling calls), never called
        // again.
        const Calls expected =
            onEnable ? Calls{"R.OnEnable", "K.OnEnable", "V.OnDestroy", "W.OnDestroy", "X.OnEnable"}
                     : Calls{"R.OnDisable", "K.OnDisable", "V.OnDisable", "W.OnDisable",
                             "V.OnDestroy", "W.OnDestroy", "X.OnDisable"};
        // V takes its child W along, and X behind them still gets its call. V.OnDisable appears
        // just in the hiding pass, where V was still enabled.
        EXPECT_EQ(g_calls, expected) << call;
        DestroyImmediate(&root->GetGameObject());
    }
}

TEST_F(LifecycleTest, RefToDestroyedObjectReadsNull) {
    Recorder* r = MakeRecorder("R");
    Ref<Recorder> ref(r);
    // Destroying the object has to clear the reference to its component as well as this one.
    Ref<GameObject> go(&r->GetGameObject());
    Destroy(go.Get());
    EXPECT_TRUE(ref);  // still there for the rest of the frame
    Engine::Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(go);
    EXPECT_EQ(ref.Get(), nullptr);
    // A new object reusing the slot is not the old one.
    Recorder* other = MakeRecorder("S");
    EXPECT_NE(ref.Get(), other);
}

TEST_F(LifecycleTest, InstantiateRemapsInternalRefs) {
    struct Holder : Behaviour {
        Ref<Transform> inside;
        Ref<GameObject> outside;
    };
    GameObject* external = GameObject::Create("External");
    Prefab prefab("Gun", [&](GameObject& root) {
        GameObject* muzzle = GameObject::Create("Muzzle", &root.GetTransform());
        auto* h = root.AddComponent<Holder>();
        h->inside = &muzzle->GetTransform();
        h->outside = external;
    });
    EXPECT_LT(prefab.Root()->GetInstanceID(), 0);
    GameObject* copy = Instantiate(prefab.Root());
    auto* h = copy->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    // Now the copy's own Muzzle, not the prefab's: a reference into the copied tree is redirected,
    // while one to an object outside it stays as it was.
    EXPECT_EQ(h->inside.Get(), copy->GetTransform().Find("Muzzle"));
    EXPECT_EQ(h->outside.Get(), external);
    EXPECT_GT(copy->GetInstanceID(), 0);
}

}  // namespace
}  // namespace engine
