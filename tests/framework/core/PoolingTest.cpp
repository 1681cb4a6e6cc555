// Object pools and the pooling manager: building, taking, releasing, timed release, growing, shrinking,
// and the faults that could hand one copy to two users.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../engine/core/EngineFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Prefab.h"
#include "engine/math/Random.h"
#include "framework/core/PoolingManager.h"

namespace Vardex {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

// The tests look for these texts in the captured log, so they must match the pool's messages
// exactly, punctuation included.
constexpr const char* kNotInitialized = "This pool can not be used, it's not initialized properly!";
constexpr const char* kNullTemplate = "You want to create an object pool for an object that is null!!";
constexpr const char* kWrongPool =
    "You want to put an object back in this pool, but it doesn't belong here!!";
constexpr float kFrame = 0.05f;
// An infinite delay queues no release, so copies stay out until they are given back or reused.
constexpr float kNever = engine::Mathf::Infinity;

// What a pooled effect hears of its lifecycle.
class Effect : public engine::Behaviour {
public:
    // These are plain members, so a copy made from a used effect starts with that effect's counts
    // and not at zero. The test that builds a pool from a live copy relies on this.
    int enabled = 0, used = 0, released = 0;
    void OnEnable() override { ++enabled; }
    void OnUsed() { ++used; }
    void OnReleased() { ++released; }
};

class PoolingTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed makes the random part of the release times the same in each run.
        engine::Random::InitState(42);
        manager = GameObject::Create("Pools")->AddComponent<PoolingManager>();
        effect = std::make_unique<engine::Prefab>("Effect", [](GameObject& root) {
            auto* fx = root.AddComponent<Effect>();
            auto* poolable = root.AddComponent<PoolableObject>();
            // The listener is wired to the template's own component. When the object is copied,
            // the link must be redirected to the copy's component, or use events would be counted
            // on the template.
            poolable->OnUseEvent.AddListener({fx, &Effect::OnUsed});
            poolable->OnReleasedEvent.AddListener({fx, &Effect::OnReleased});
        });
    }
    void TearDown() override {
        // The prefab is engine data and has to go before the base class takes the engine down.
        effect.reset();
        EngineTest::TearDown();
    }

    ObjectPool* MakePool(const std::string& id, int minSize, int maxSize, float releaseDelay = kNever,
                         bool shrink = false) {
        // The argument order differs from the helper's: shrink comes before the id here, but last
        // in the helper so that most tests can leave it out.
        return manager->CreatePool(effect->Root(), minSize, maxSize, shrink, id, releaseDelay);
    }
    static Effect* FxOf(PoolableObject* p) { return p->GetGameObject().GetComponent<Effect>(); }
    // Looks at the object's own switch, so the state of its parent plays no part.
    static bool IsActive(PoolableObject* p) { return p->GetGameObject().ActiveSelf(); }

    PoolingManager* manager = nullptr;
    std::unique_ptr<engine::Prefab> effect;
};

TEST_F(PoolingTest, BuildingMakesInactiveCopiesUnderTheManager) {
    // The minimum is larger than the maximum on purpose: the pool raises the maximum from 3 to 5.
    ObjectPool* pool = MakePool("fx", 5, 3);
    ASSERT_TRUE(pool->IsInitialized());
    EXPECT_EQ(pool->Id(), "fx");
    EXPECT_EQ(pool->CurrentSize(), 5);
    EXPECT_EQ(pool->MaxSize(), 5) << "the maximum is never below the minimum";
    EXPECT_EQ(pool->AvailableCount(), 5);
    ASSERT_NE(pool->Template(), nullptr);
    // The template copy is kept switched off so that its components do not run in the scene.
    EXPECT_FALSE(pool->Template()->ActiveSelf());

    const auto& children = manager->GetTransform().Children();
    EXPECT_EQ(children.size(), 6u) << "the pool's own template copy and five copies";
    for (engine::Transform* child : children) {
        EXPECT_FALSE(child->GetGameObject().ActiveInHierarchy());
        // The template copy lies among the children but is not handed out, so the checks for
        // copies do not apply to it. It is told apart by its instance id.
        if (child->GetGameObject().GetInstanceID() == pool->Template()->GetInstanceID()) continue;
        auto* poolable = child->GetGameObject().GetComponent<PoolableObject>();
        ASSERT_NE(poolable, nullptr);
        EXPECT_EQ(poolable->PoolId(), "fx");
        EXPECT_EQ(child->GetGameObject().GetComponent<Effect>()->enabled, 0) << "copies wake only when taken";
    }
    // The id decides. The sizes 1 and 1 of this second request are ignored, and the five copies
    // stay.
    EXPECT_EQ(MakePool("fx", 1, 1), pool) << "an existing id keeps its pool unchanged";
    EXPECT_EQ(pool->CurrentSize(), 5);
}

TEST_F(PoolingTest, APoolWithoutATemplateIsReportedAndUnusable) {
    engine::LogCapture capture;
    // Even without a template a pool object comes back, so the caller has to look at IsInitialized
    // and not at the pointer.
    ObjectPool* pool = manager->CreatePool(nullptr, 2, 4, false, "broken", kNever);
    EXPECT_TRUE(capture.Contains(kNullTemplate));
    EXPECT_FALSE(pool->IsInitialized());
    EXPECT_EQ(manager->GetObject("broken"), nullptr);
    EXPECT_TRUE(capture.Contains(kNotInitialized));

    // Forgets the message from the take above, so that the count below covers the single call to
    // TryPoolObject.
    capture.Clear();
    MakePool("fine", 1, 1);
    PoolableObject* stranger = manager->GetObject("fine");
    // The copy belongs to another pool, but the missing initialization is what gets reported.
    EXPECT_FALSE(pool->TryPoolObject(stranger));
    EXPECT_EQ(capture.Count(kNotInitialized), 1);
}

TEST_F(PoolingTest, TakingActivatesTheLastAvailableCopyWithoutMakingNewOnes) {
    ObjectPool* pool = MakePool("fx", 3, 6);
    PoolableObject* obj = manager->GetObject("fx");
    ASSERT_NE(obj, nullptr);
    EXPECT_TRUE(IsActive(obj));
    EXPECT_EQ(FxOf(obj)->enabled, 1);
    EXPECT_EQ(FxOf(obj)->used, 1) << "the use event reaches the copy's own component";
    // Three copies were built and one is out: the size stays 3, with 2 available and 1 in use.
    EXPECT_EQ(pool->CurrentSize(), 3);
    EXPECT_EQ(pool->AvailableCount(), 2);
    EXPECT_EQ(pool->InUseCount(), 1);
    // The use event was wired on this prefab, so a link that had not been redirected would show up
    // here as 1.
    EXPECT_EQ(effect->Root()->GetComponent<Effect>()->used, 0) << "not the template's";
}

TEST_F(PoolingTest, GrowsUpToTheMaximumThenReusesTheOldestInOrder) {
    // One copy is built in advance. The first take uses it, and the next two make new ones until
    // the maximum of 3 is reached.
    ObjectPool* pool = MakePool("fx", 1, 3);
    std::vector<PoolableObject*> taken;
    for (int i = 0; i < 3; ++i) taken.push_back(manager->GetObject("fx"));
    EXPECT_EQ(pool->CurrentSize(), 3);
    EXPECT_EQ(std::set<PoolableObject*>(taken.begin(), taken.end()).size(), 3u);

    // Full: the oldest copy in use goes again, and the order of the rest is kept.
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 3; ++i) {
            PoolableObject* again = manager->GetObject("fx");
            // A reused copy moves to the end of the order, so the takes go round 0, 1, 2, 0, 1, 2.
            EXPECT_EQ(again, taken[i]) << "round " << round << " take " << i;
            EXPECT_TRUE(IsActive(again));
        }
    EXPECT_EQ(pool->CurrentSize(), 3);
    // The copy is not switched off between uses, so OnEnable ran once. The use event comes with
    // each take: one first take plus two rounds makes 3.
    EXPECT_EQ(FxOf(taken[0])->enabled, 1) << "a reused copy is not released and woken again";
    EXPECT_EQ(FxOf(taken[0])->used, 3);
}

TEST_F(PoolingTest, TwoCopyPoolHandsTheOlderCopyOutAgain) {
    MakePool("fx", 2, 2);
    PoolableObject* first = manager->GetObject("fx");
    PoolableObject* second = manager->GetObject("fx");
    EXPECT_NE(first, second);
    // Both copies are out and the pool may not grow, so the one taken longest ago goes again. That
    // makes second the oldest for the take after it.
    EXPECT_EQ(manager->GetObject("fx"), first);
    EXPECT_TRUE(IsActive(first));
    EXPECT_EQ(manager->GetObject("fx"), second);
}

TEST_F(PoolingTest, APoolOfMaximumZeroHandsOutNothing) {
    ObjectPool* pool = MakePool("none", 0, 0);
    // There is nothing to hand out, no room to grow and no copy in use to take over, so the result
    // is null.
    EXPECT_EQ(manager->GetObject("none"), nullptr);
    EXPECT_EQ(pool->CurrentSize(), 0);
}

TEST_F(PoolingTest, ReleasingPutsTheCopyBackInactiveUnderTheManager) {
    ObjectPool* pool = MakePool("fx", 1, 2);
    auto* elsewhere = GameObject::Create("Muzzle");
    PoolableObject* obj =
        manager->GetObject("fx", {1, 2, 3}, Quaternion::identity, &elsewhere->GetTransform());
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->GetTransform().Parent(), &elsewhere->GetTransform());
    // The position is read in world space. The parent sits at its default place, so its transform
    // does not change the number.
    EXPECT_EQ(obj->GetTransform().Position(), (Vector3{1, 2, 3}));

    EXPECT_TRUE(manager->ReleaseObject(obj));
    EXPECT_FALSE(IsActive(obj));
    // Moving the copy back under the manager matters: left under its user, it would be destroyed
    // together with that object.
    EXPECT_EQ(obj->GetTransform().Parent(), &manager->GetTransform());
    EXPECT_EQ(FxOf(obj)->released, 1);
    EXPECT_EQ(pool->AvailableCount(), 1);
    EXPECT_EQ(pool->InUseCount(), 0);
}

TEST_F(PoolingTest, OnlyCopiesInUseCanBeReleased) {
    ObjectPool* pool = MakePool("fx", 2, 2);
    PoolableObject* obj = manager->GetObject("fx");
    EXPECT_TRUE(manager->ReleaseObject(obj));
    // The copy is no longer among those in use, so it is neither added again nor told of a
    // release, and the counts stay at 1 release and 2 available.
    EXPECT_FALSE(manager->ReleaseObject(obj)) << "a second release is refused";
    EXPECT_EQ(FxOf(obj)->released, 1);
    EXPECT_EQ(pool->AvailableCount(), 2);

    // Had the copy gone back twice, these two takes would hand it to two users.
    PoolableObject* a = manager->GetObject("fx");
    PoolableObject* b = manager->GetObject("fx");
    EXPECT_NE(a, b);

    // Carries the right pool id but was built outside the pool. The id alone does not make it
    // returnable: the pool has to know the copy as one in use.
    PoolableObject* manual = ObjectPool::CreateNewObject(effect->Root(), nullptr, "fx");
    EXPECT_FALSE(manager->ReleaseObject(manual)) << "a copy this pool never handed out";
    // Both copies are out in a and b, so any count above 0 would mean that the foreign copy got
    // in.
    EXPECT_EQ(pool->AvailableCount(), 0);
}

TEST_F(PoolingTest, ReleasingIntoAnotherPoolIsRefusedAndChangesNeither) {
    ObjectPool* a = MakePool("a", 1, 1);
    ObjectPool* b = MakePool("b", 1, 1);
    PoolableObject* fromA = manager->GetObject("a");
    engine::LogCapture capture;
    // Calls the pool directly, because the manager would pick the pool by the copy's own id and
    // get it right.
    EXPECT_FALSE(b->TryPoolObject(fromA));
    EXPECT_TRUE(capture.Contains(kWrongPool));
    EXPECT_EQ(a->InUseCount(), 1);
    EXPECT_EQ(b->AvailableCount(), 1);
    // The refused copy is left as it was, active and in use in its own pool.
    EXPECT_TRUE(IsActive(fromA));

    EXPECT_FALSE(b->TryPoolObject(nullptr));
    EXPECT_TRUE(capture.Contains("The object you want to pool is null!!"));
}

TEST_F(PoolingTest, UnknownIdsAndMissingObjects) {
    engine::LogCapture capture;
    EXPECT_EQ(manager->GetObject("never registered"), nullptr);
    EXPECT_TRUE(capture.Lines().empty()) << "an unknown pool id is not an error";

    // Returns false without a message: the single line found below comes from the orphan.
    EXPECT_FALSE(manager->ReleaseObject(nullptr));
    PoolableObject* orphan = GameObject::Create("Orphan")->AddComponent<PoolableObject>();
    // Gives the object the id of a pool that does not exist, so the manager's lookup fails. That
    // is logged as information, not as an error.
    orphan->Init("gone");
    EXPECT_FALSE(manager->ReleaseObject(orphan));
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, "key not found: gone");
    EXPECT_EQ(capture.Lines()[0].level, engine::LogLevel::Info);
}

TEST_F(PoolingTest, APoolableObjectKeepsItsFirstPoolId) {
    engine::LogCapture capture;
    auto* p = GameObject::Create("P")->AddComponent<PoolableObject>();
    EXPECT_FALSE(p->IsInitialized());
    p->Init("first");
    // The second call changes nothing but leaves a message. A changed id would send the copy to
    // the wrong pool on release.
    p->Init("second");
    EXPECT_EQ(p->PoolId(), "first");
    EXPECT_TRUE(capture.Contains(
        "You are attempting to initialize a poolable object, but it's already initialized!!"));
}

TEST_F(PoolingTest, CopiesOutliveTheOriginalTemplate) {
    // The prefab has no PoolableObject of its own, yet GetObject returns one, so the pool supplies
    // the missing component.
    auto fragile =
        std::make_unique<engine::Prefab>("Fragile", [](GameObject& root) { root.AddComponent<Effect>(); });
    // With a minimum of 0 no copy exists yet when the prefab is destroyed, so the first one has to
    // be made from the pool's own template.
    ObjectPool* pool = manager->CreatePool(fragile->Root(), 0, 2, false, "fragile", kNever);
    fragile.reset();
    PoolableObject* obj = manager->GetObject("fragile");
    ASSERT_NE(obj, nullptr) << "made from the pool's own copy";
    EXPECT_NE(obj->GetGameObject().GetComponent<Effect>(), nullptr);
    EXPECT_EQ(pool->CurrentSize(), 1);
}

TEST_F(PoolingTest, TemplatePoolsAreMadeOnFirstUseByInstanceId) {
    const GameObject* root = effect->Root();
    auto* parent = GameObject::Create("Holder");
    const Quaternion turn = Quaternion::Euler(0, 90, 0);
    // No pool was created for this template beforehand. The call makes one under the decimal text
    // of the template's instance id.
    PoolableObject* obj = manager->GetObject(root, {0, 1, 0}, turn, &parent->GetTransform());
    ASSERT_NE(obj, nullptr);
    const std::string id = std::to_string(root->GetInstanceID());
    EXPECT_EQ(obj->PoolId(), id);
    ObjectPool* pool = manager->GetPool(id);
    ASSERT_NE(pool, nullptr);
    // The settings a pool gets when it is made on first use: ten copies in advance, growth up to
    // thirty, shrinking on and no timed release.
    EXPECT_EQ(pool->MinSize(), 10);
    EXPECT_EQ(pool->MaxSize(), 30);
    EXPECT_TRUE(pool->AutoShrink());
    EXPECT_EQ(pool->AutoReleaseDelay(), kNever);
    EXPECT_EQ(obj->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(obj->GetTransform().Position(), (Vector3{0, 1, 0}));

    PoolableObject* second = manager->GetObject(root, Vector3::zero, Quaternion::identity);
    EXPECT_EQ(second->PoolId(), id);
    EXPECT_EQ(pool->InUseCount(), 2);
    // Two takes out of ten ready copies, so nothing new was made.
    EXPECT_EQ(pool->CurrentSize(), 10);
}

TEST_F(PoolingTest, TimedReleaseHappensAfterTheDelay) {
    MakePool("fx", 1, 1, 1.0f);
    PoolableObject* obj = manager->GetObject("fx");
    // The take itself queues the release, because the pool has a finite delay.
    EXPECT_EQ(manager->QueuedReleaseCount(), 1);
    engine::Engine::StepSeconds(0.95f, kFrame);
    EXPECT_TRUE(IsActive(obj));
    // Two frames lead from 0.95 to 1.05, past the release due at 1.0.
    engine::Engine::StepFrames(2, kFrame);
    EXPECT_FALSE(IsActive(obj));
    EXPECT_EQ(manager->QueuedReleaseCount(), 0);
}

TEST_F(PoolingTest, ASupersededTimedReleaseIsDropped) {
    // Two ways in which a copy can start a new use while the release of its earlier use is still
    // queued. Each case has a pool of one copy, so the second take must return the same object.
    struct Case {
        const char* pool;
        bool releaseByHand;  // otherwise the full pool reuses the copy while it is in use
        PoolableObject* obj = nullptr;
    };
    Case cases[] = {{"released by hand and taken again", true}, {"reused while in use", false}};
    for (Case& c : cases) {
        MakePool(c.pool, 1, 1, 1.0f);
        c.obj = manager->GetObject(c.pool);  // release due at 1.0
    }
    engine::Engine::StepSeconds(0.5f, kFrame);
    for (Case& c : cases) {
        if (c.releaseByHand) {
            ASSERT_TRUE(manager->ReleaseObject(c.obj));
        }
        ASSERT_EQ(manager->GetObject(c.pool), c.obj) << c.pool << ": the same copy, a new use due at 1.5";
    }
    // The time is now 1.25, between the old release at 1.0 and the new one at 1.5, so a stale
    // entry that still worked would have switched the copy off.
    engine::Engine::StepSeconds(0.75f, kFrame);  // past 1.0
    for (Case& c : cases)
        EXPECT_TRUE(IsActive(c.obj)) << c.pool << ": the old release must not end the new use";
    // At 1.75 the second use is over too, which shows that dropping the old entry did not drop the
    // new one.
    engine::Engine::StepSeconds(0.5f, kFrame);  // past 1.5
    for (Case& c : cases) EXPECT_FALSE(IsActive(c.obj)) << c.pool;
}

TEST_F(PoolingTest, ReleasesQueuedForTheSameInstantAllHappenOnDifferentFrames) {
    ObjectPool* pool = MakePool("fx", 3, 3, 1.0f);
    std::vector<PoolableObject*> taken;
    // The three takes fall on the same frame and get the same due time, 1.0.
    for (int i = 0; i < 3; ++i) taken.push_back(manager->GetObject("fx"));
    EXPECT_EQ(manager->QueuedReleaseCount(), 3);

    // -1 marks a copy that has not been seen released, so its first inactive frame is recorded
    // once.
    std::vector<float> releasedAt(3, -1.0f);
    std::vector<int64_t> frameOf(3, -1);
    // Sixty frames are 3 s, three times the delay, enough for the spread-out releases to finish.
    for (int frame = 0; frame < 60; ++frame) {
        engine::Engine::Step(kFrame);
        for (int i = 0; i < 3; ++i)
            if (releasedAt[i] < 0 && !IsActive(taken[i])) {
                releasedAt[i] = engine::Time::GameTime();
                frameOf[i] = engine::Time::FrameCount();
            }
    }
    EXPECT_EQ(pool->AvailableCount(), 3) << "none of the three releases was lost";
    EXPECT_EQ(std::set<int64_t>(frameOf.begin(), frameOf.end()).size(), 3u) << "one release per frame";
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(releasedAt[i], 1.0f) << i;
        // The latest allowed time is the delay, plus the largest shift used to separate equal due
        // times, plus two frames for the stepping.
        EXPECT_LE(releasedAt[i], 1.0f + PoolingManager::kNudgeMax + 2 * kFrame) << i;
    }
}

TEST_F(PoolingTest, QueuedReleasesByHandFollowTheSameRules) {
    // This pool has no automatic release, so the queue holds only what the test puts there.
    MakePool("fx", 2, 2);
    PoolableObject* obj = manager->GetObject("fx");
    manager->QueueObjectRelease(obj, 0.2f);
    manager->QueueObjectRelease(obj, engine::Mathf::Infinity);
    // NaN compares false with any time, so such an entry could not be ordered in the queue or come
    // due.
    manager->QueueObjectRelease(obj, std::numeric_limits<float>::quiet_NaN());
    manager->QueueObjectRelease(nullptr, 0.1f);
    // Of the four calls only the one with 0.2 s counts. The call without an object is dropped as
    // well.
    EXPECT_EQ(manager->QueuedReleaseCount(), 1) << "NaN and infinite delays queue nothing";
    engine::Engine::StepSeconds(0.3f, kFrame);
    EXPECT_FALSE(IsActive(obj));
}

TEST_F(PoolingTest, AutomaticShrinkingRemovesOneSpareCopyPerHalfSecondAfterAMinuteIdle) {
    ObjectPool* pool = MakePool("fx", 2, 5, kNever, true);
    std::vector<PoolableObject*> taken;
    // Five takes make the pool grow from its minimum of 2 to its maximum. Giving the copies back
    // then leaves three more than it has to keep.
    for (int i = 0; i < 5; ++i) taken.push_back(manager->GetObject("fx"));
    for (PoolableObject* p : taken) manager->ReleaseObject(p);
    EXPECT_EQ(pool->CurrentSize(), 5);

    engine::Engine::StepSeconds(59.0f, 0.25f);
    EXPECT_EQ(pool->CurrentSize(), 5) << "nothing goes within a minute of the last take";
    // At 60.6 s the idle minute is over by 0.6 s. With a removal every half second that is one or
    // two copies, depending on where the ticks fall, so the size is 3 or 4.
    engine::Engine::StepSeconds(1.6f, 0.25f);
    EXPECT_GE(pool->CurrentSize(), 3);
    EXPECT_LE(pool->CurrentSize(), 4);
    // By 63.6 s there was time for more removals than there are spare copies, so the minimum is
    // what stops it at 2.
    engine::Engine::StepSeconds(3.0f, 0.25f);
    EXPECT_EQ(pool->CurrentSize(), 2) << "never below the minimum";
    EXPECT_EQ(pool->AvailableCount(), 2);
    // Two copies and the pool's template.
    EXPECT_EQ(manager->GetTransform().ChildCount(), 3) << "the destroyed copies are gone";
}

TEST_F(PoolingTest, CopiesDestroyedElsewhereAreForgottenAndReplaced) {
    ObjectPool* pool = MakePool("fx", 1, 2);
    auto* holder = GameObject::Create("Held item");
    PoolableObject* a =
        manager->GetObject("fx", Vector3::zero, Quaternion::identity, &holder->GetTransform());
    PoolableObject* b = manager->GetObject("fx");
    // The destroyed copy is the older of the two in use. If it still counted, the pool would look
    // full and would try to reuse it.
    engine::Destroy(holder);  // takes the copy under it along
    engine::Engine::Step();

    PoolableObject* c = manager->GetObject("fx");
    ASSERT_NE(c, nullptr);
    // With the dead copy forgotten the size falls to 1, below the maximum of 2, so there is room
    // for a new copy and b can stay with its user.
    EXPECT_NE(c, b) << "a fresh copy replaces the destroyed one instead of reusing a live one";
    EXPECT_EQ(pool->CurrentSize(), 2);
    EXPECT_EQ(pool->InUseCount(), 2);
    (void)a;
}

TEST_F(PoolingTest, AReleaseListenerMayTakeTheCopyStraightBack) {
    ObjectPool* pool = MakePool("fx", 1, 1);
    struct Retaker {
        PoolingManager* manager;
        PoolableObject* got = nullptr;
        // Runs inside the release. The pool has to be in a consistent state by the time it sends
        // the event, because the listener calls back into the manager.
        void OnReleased() { got = manager->GetObject("fx"); }
    } retaker{manager};
    PoolableObject* obj = manager->GetObject("fx");
    // With a single copy the retake can only return the object that is being released, which is
    // the hardest case.
    obj->OnReleasedEvent.AddListener({&retaker, &Retaker::OnReleased});
    EXPECT_TRUE(manager->ReleaseObject(obj));
    EXPECT_EQ(retaker.got, obj);
    // The release must not switch the copy off after its listeners have run, or the new user would
    // hold an inactive object.
    EXPECT_TRUE(IsActive(obj)) << "taken again inside the release: it stays in use";
    EXPECT_EQ(pool->InUseCount(), 1);
}

TEST_F(PoolingTest, CopyingTheManagerCopiesNoPools) {
    MakePool("fx", 1, 1);
    GameObject* copy = engine::Instantiate(&manager->GetGameObject());
    auto* other = copy->GetComponent<PoolingManager>();
    ASSERT_NE(other, nullptr);
    // The pools keep pointers to their own copies. If the new manager took them over, two managers
    // would hand out the same objects.
    EXPECT_EQ(other->GetPool("fx"), nullptr);
}

TEST_F(PoolingTest, ACopiedManagersCopiesBelongToNoPool) {
    MakePool("fx", 2, 2);
    // One copy is out and one is waiting, so the manager is copied with children in both states.
    ASSERT_NE(manager->GetObject("fx"), nullptr);
    GameObject* copy = engine::Instantiate(&manager->GetGameObject());
    auto* other = copy->GetComponent<PoolingManager>();
    // From here on a link that survived in the copied children would lead to pools that no longer
    // exist.
    engine::DestroyImmediate(&manager->GetGameObject());  // the original pools are gone with it

    engine::LogCapture capture;
    int released = 0;
    // The argument true includes inactive children, without which the waiting copies would be
    // missed.
    for (PoolableObject* child : copy->GetComponentsInChildren<PoolableObject>(true)) {
        EXPECT_FALSE(child->IsInitialized()) << "a copied pooled object starts unlinked";
        EXPECT_EQ(child->PoolId(), "");
        // Each child belongs to no pool, so the new manager finds none for it, logs the failed
        // lookup and returns false.
        released += other->ReleaseObject(child) ? 1 : 0;
    }
    EXPECT_EQ(released, 0);
    EXPECT_TRUE(capture.Contains("key not found: "));
}

TEST_F(PoolingTest, APoolBuiltFromALivePooledCopyOwnsItsCopies) {
    MakePool("first", 1, 1);
    PoolableObject* live = manager->GetObject("first");
    ASSERT_NE(live, nullptr);

    engine::LogCapture capture;
    // The template is itself a copy in use and already carries the id of the first pool. The new
    // copies must lose that id, or they would be sent back to the first pool on release.
    ObjectPool* second = manager->CreatePool(&live->GetGameObject(), 3, 3, false, "second", kNever);
    PoolableObject* obj = manager->GetObject("second");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->PoolId(), "second");
    EXPECT_NE(obj, live);
    // The copy keeps its designer-wired use event, redirected to itself (its count started as a copy of 1).
    EXPECT_EQ(FxOf(obj)->used, 2);
    // The take from the second pool must not reach the object it was copied from.
    EXPECT_EQ(FxOf(live)->used, 1);
    EXPECT_TRUE(manager->ReleaseObject(obj));
    // All three copies are back in the second pool, and the next line returns the live one to the
    // first pool, so neither has taken over the other's object.
    EXPECT_EQ(second->AvailableCount(), 3);
    EXPECT_TRUE(manager->ReleaseObject(live));
    // Initializing a copy twice or releasing it into the wrong pool would have left a message. The
    // text after << is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front().text;
}

}  // namespace
}  // namespace Vardex
