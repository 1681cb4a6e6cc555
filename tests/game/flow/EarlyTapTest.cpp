// START taken from a tap made before the level could take it (while loading); never from a tap elsewhere,
// an old one or the lift of a press that began in the level left.

#include <gtest/gtest.h>

#include "FlowTest.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "game/flow/EarlyTap.h"
#include "game/flow/GameUi.h"

namespace flowtest {
namespace {

using engine::Input;
using engine::InputEvent;
using engine::Vector2;

const Vector2 kOnStart{640.0f, 360.0f};  // START sits at the screen's centre in this level

// The three scenes stand for the level being left, the loading screen and the next level, opened
// by their index 0, 1 and 2. Only the loading scene has the keeper, and only the last one has a
// START button, so a counted click must have been carried over from one scene to the next.
class EarlyTapTest : public FlowTest {
protected:
    // Tests also call this in mid-test to start over, so everything a former case could leave
    // behind has to be reset here.
    void SetUp() override {
        FlowTest::SetUp();
        engine::Screen::SetSize(1280, 720);
        // The kept tap is reached through a static call and does not belong to one scene, so
        // without this reset a tap from a former case could press START.
        LoadingTapKeeper::State() = {};
        clicks = 0;
        engine::SceneManager::SetBuildList({
            {"Level left", [](engine::Scene&) {}},
            {"Loading",
             [](engine::Scene&) { engine::GameObject::Create("Keeper")->AddComponent<LoadingTapKeeper>(); }},
            {"Level",
             [this](engine::Scene&) {
                 engine::Canvas* canvas = GameUi::Canvas("Canvas");
                 engine::Button* start = GameUi::Button(&canvas->GetTransform(), "START", {0.5f, 0.5f}, {},
                                                        engine::PersistentCall{});
                 // Clicks are counted through the button's own event, so a kept tap has to act as
                 // a real press to be seen.
                 start->onClick.AddListener([this] { ++clicks; });
                 start->GetGameObject().AddComponent<KeptTapButton>()->button = start;
             }},
        });
    }
    // The extra step gives the new scene a frame before the test sends it input.
    static void Open(int index) {
        engine::SceneManager::LoadSceneImmediate(index);
        engine::Engine::Step();
    }
    // Down and up are pushed in separate frames, so that the press is seen as held before it is
    // lifted.
    static void Tap(Vector2 at) {
        Input::Push(InputEvent::TouchDown(0, at));
        engine::Engine::Step();
        Input::Push(InputEvent::TouchUp(0, at));
        engine::Engine::Step();
    }
    int clicks = 0;
};

TEST_F(EarlyTapTest, ATapDuringTheLoadOnWhereStartAppearsStartsOnceAndNoOtherTapDoes) {
    struct Case {
        const char* what;
        Vector2 at;
        float waitSeconds;
        int clicks;
    };
    // The last case waits one second more than a tap is kept, so it differs from the first only in
    // the tap's age.
    const Case cases[] = {
        {"on START", kOnStart, 0.5f, 1},
        {"elsewhere", {100.0f, 100.0f}, 0.5f, 0},
        {"too long ago", kOnStart, LoadingTapKeeper::kKeepSeconds + 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Open(1);
        Tap(c.at);
        engine::Engine::StepSeconds(c.waitSeconds);
        Open(2);
        // A kept tap may need some frames to press the button; the wait also gives a wrong click
        // time to show up.
        engine::Engine::StepSeconds(1.0f);
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(EarlyTapTest, APressHeldFromTheLoadCountsWhereItIsLiftedButOneFromTheLevelLeftDoesNot) {
    Open(1);
    // The press starts away from START and moves onto it only after the level has opened, so a
    // click here proves that the place of the lift decides.
    Input::Push(InputEvent::TouchDown(0, {100.0f, 100.0f}));
    engine::Engine::Step();
    Open(2);
    engine::Engine::StepSeconds(0.5f);
    Input::Push(InputEvent::TouchMove(0, kOnStart));
    engine::Engine::Step();
    Input::Push(InputEvent::TouchUp(0, kOnStart));
    engine::Engine::StepSeconds(0.5f);
    EXPECT_EQ(clicks, 1);

    // The second half needs a clean start: without it the click counted above would remain.
    SetUp();
    Open(0);
    Input::Push(InputEvent::TouchDown(0, kOnStart));  // NEXT LEVEL, say, held while the load begins
    engine::Engine::Step();
    Open(1);
    // The finger lifts on START's place during the load, but the press began in scene 0, so the
    // lift must not be kept as a tap.
    Input::Push(InputEvent::TouchUp(0, kOnStart));
    engine::Engine::Step();
    Open(2);
    engine::Engine::StepSeconds(1.0f);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace flowtest
