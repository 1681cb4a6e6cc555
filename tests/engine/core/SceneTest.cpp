/*
 * Checks how a scene change is requested, when it takes effect and what survives it. The fixture
 * registers three scenes and loads the first at once; the tests then ask for another by index or
 * name and step frames, since the switch comes at the end of a frame or, for an async load, after
 * several. Objects, their routines and changed time settings go with the old scene, except an
 * object marked with DontDestroyOnLoad.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct Marker : Behaviour {
    int destroyed = 0;
    // Points to a counter owned by the test, so the count can still be read when the marker is
    // gone; null means don't count.
    int* destroyCount = nullptr;
    void OnDestroy() override {
        if (destroyCount) ++*destroyCount;
    }
};

class SceneTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A scene's index is its place in this list: 0 Start, 1 Loading, 2 Level. A null builder
        // is allowed and creates nothing.
        SceneManager::SetBuildList({
            {"Start", [](Scene&) { GameObject::Create("StartThing")->AddComponent<Marker>(); }},
            {"Loading", nullptr},
            {"Level", [](Scene&) { GameObject::Create("LevelThing")->AddComponent<Marker>(); }},
        });
        SceneManager::LoadSceneImmediate(0);
    }
};

TEST_F(SceneTest, LoadSceneSwitchesAtTheEndOfTheFrame) {
    // Static because a local struct's methods can't use the test's automatic variables; it is set
    // again on the next line because statics keep their value if the test is repeated.
    static int seenIndexAfterRequest;
    seenIndexAfterRequest = -1;
    struct Loader : Behaviour {
        void Update() override {
            if (Time::FrameCount() != 1) return;
            SceneManager::LoadScene(2);
            seenIndexAfterRequest = SceneManager::GetActiveScene().BuildIndex();
        }
    };
    auto* loader = GameObject::Create("Loader")->AddComponent<Loader>();
    Ref<Loader> ref(loader);
    Engine::Step();
    EXPECT_EQ(seenIndexAfterRequest, 0);  // this frame still sees the old scene
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().Name(), "Level");
    EXPECT_FALSE(ref);  // unloaded with its scene
    EXPECT_NE(GameObject::Find("LevelThing"), nullptr);
    EXPECT_EQ(GameObject::Find("StartThing"), nullptr);
}

TEST_F(SceneTest, AsyncLoadReportsProgressUpToPointNineThenSwitchesThenIsDone) {
    auto op = SceneManager::LoadSceneAsync(2);
    ASSERT_TRUE(op);
    std::vector<float> seen;
    bool switchedBeforeDone = false;
    // The limit of 10 frames keeps a load that never finishes from hanging the test.
    for (int i = 0; i < 10 && !op->IsDone(); ++i) {
        Engine::Step();
        seen.push_back(op->Progress());
        if (!op->IsDone()) {
            EXPECT_LE(op->Progress(), 0.9f);
            if (SceneManager::GetActiveScene().BuildIndex() == 2) switchedBeforeDone = true;
        }
    }
    ASSERT_TRUE(op->IsDone());
    EXPECT_FALSE(switchedBeforeDone);
    EXPECT_GE(seen.size(), 3u);  // visible over several frames
    EXPECT_FLOAT_EQ(seen[seen.size() - 2], 0.9f);
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 2);
}

TEST_F(SceneTest, ARoutineCanWaitForAnAsyncLoadAndDontDestroyOnLoadSurvives) {
    struct Boot : Behaviour {
        bool loaded = false;
        std::vector<float> progress;
        Routine Load() {
            auto op = SceneManager::LoadSceneAsync(2);
            while (!op->IsDone()) {
                progress.push_back(op->Progress());
                co_await NextFrame{};
            }
            loaded = true;
        }
    };
    GameObject* go = GameObject::Create("Boot");
    auto* boot = go->AddComponent<Boot>();
    // Without this the object would be destroyed with scene 0, and its routine would end before it
    // could set loaded.
    DontDestroyOnLoad(go);
    boot->StartRoutine(boot->Load());
    Engine::StepFrames(6);
    ASSERT_TRUE(Ref<Boot>(boot));
    EXPECT_TRUE(boot->loaded);
    EXPECT_EQ(boot->progress.front(), 0.0f);
    EXPECT_FLOAT_EQ(boot->progress.back(), 0.9f);
}

TEST_F(SceneTest, UnloadDestroysObjectsEndsTheirRoutinesAndResetsTime) {
    int destroyed = 0;
    auto* m = GameObject::Create("Thing")->AddComponent<Marker>();
    m->destroyCount = &destroyed;
    bool ran = false;
    auto routine = [&]() -> Routine {
        co_await Seconds{0.5f};
        ran = true;
    };
    m->StartRoutine(routine());
    Time::SetTimeScale(0.2f);
    Time::SetFixedDeltaTime(0.004f);
    SceneManager::LoadScene(2);
    Engine::Step();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    // At the restored scale 60 frames are 1 s, twice the routine's wait, so it would have set ran
    // if it had survived the unload.
    Engine::StepFrames(60);
    EXPECT_FALSE(ran);
}

TEST_F(SceneTest, LoadedEventSeesCreatedButNotStartedObjects) {
    struct Starter : Behaviour {
        bool started = false;
        void Start() override { started = true; }
    };
    SceneManager::SetBuildList(
        {{"A", nullptr}, {"B", [](Scene&) { GameObject::Create("S")->AddComponent<Starter>(); }}});
    bool sawAwakeNotStarted = false;
    EventToken token = SceneManager::sceneLoaded.Subscribe([&](Scene& s) {
        auto* st = FindFirstObjectByType<Starter>();
        sawAwakeNotStarted = s.Name() == "B" && st && st->IsAwake() && !st->started;
    });
    SceneManager::LoadScene("B");
    Engine::Step();
    // The handler refers to locals of this test, so it must be removed before they go out of
    // scope.
    SceneManager::sceneLoaded.Unsubscribe(token);
    EXPECT_TRUE(sawAwakeNotStarted);
    EXPECT_EQ(SceneManager::SceneCountInBuildSettings(), 2);
}

TEST_F(SceneTest, LoadingAnIndexOutsideTheListIsAnErrorNotACrash) {
    // Three scenes make 0 to 2 the valid indices. A refused request leaves nothing pending, so the
    // Step keeps scene 0.
    SceneManager::LoadScene(7);
    EXPECT_EQ(SceneManager::LoadSceneAsync(-1), nullptr);
    Engine::Step();
    EXPECT_EQ(SceneManager::GetActiveScene().BuildIndex(), 0);
}

}  // namespace
}  // namespace engine
