/*
 * Exercises the social SDK wrapper through its callbacks, stepping the engine by hand because
 * results arrive in a later frame than the request. The fixture's Start registers an init callback
 * and a hide/show callback, whose effects collect in inits and shownCalls. Tests then open or
 * close the screen, step, and compare what was collected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/services/SocialSdk.h"

namespace engine {
namespace {

class SocialSdkTest : public servicestest::ServicesTest {
protected:
    void Start() {
        // The flag is about the game, not the SDK's screen: false when the screen opens, true when
        // it closes.
        SocialSdk::Init([this] { ++inits; }, [this](bool shown) { shownCalls.push_back(shown); });
    }
    int inits = 0;
    std::vector<bool> shownCalls;
};

TEST_F(SocialSdkTest, InitialisesInALaterFrame) {
    Start();
    EXPECT_FALSE(SocialSdk::IsInitialized());
    EXPECT_EQ(inits, 0);
    Engine::Step();
    EXPECT_TRUE(SocialSdk::IsInitialized());
    EXPECT_EQ(inits, 1);
    SocialSdk::ActivateApp();
    EXPECT_EQ(SocialSdk::ActivatedCount(), 1);
}

TEST_F(SocialSdkTest, AFailedStartCallsBackUninitialised) {
    Settings().social.initSucceeds = false;
    // Starts as true so that the check below also fails if the callback never runs.
    bool initialisedInCallback = true;
    SocialSdk::Init([&] { initialisedInCallback = SocialSdk::IsInitialized(); }, nullptr);
    Engine::Step();
    EXPECT_FALSE(initialisedInCallback);
    LogCapture capture;
    SocialSdk::ActivateApp();
    EXPECT_EQ(SocialSdk::ActivatedCount(), 0);
    EXPECT_TRUE(capture.Contains("Social SDK: app activation reported before the SDK was initialised"));
}

TEST_F(SocialSdkTest, HideShowCallbackFiresWhenItsScreenOpensAndCloses) {
    Start();
    Engine::Step();
    SocialSdk::OpenScreen();
    EXPECT_TRUE(shownCalls.empty());
    Engine::Step();
    EXPECT_EQ(shownCalls, std::vector<bool>{false});
    SocialSdk::OpenScreen();  // already open: no second call
    SocialSdk::CloseScreen();
    Engine::Step();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(shownCalls, (std::vector<bool>{false, true}));
    EXPECT_FALSE(SocialSdk::IsScreenOpen());
}

TEST_F(SocialSdkTest, TheScreenAfterStartingRunsOnRealTime) {
    Settings().social.screenSecondsAfterInit = 2.0f;
    // The game pauses itself while the screen is up; the screen must close all the same.
    SocialSdk::Init([] {}, [](bool shown) { Time::SetTimeScale(shown ? 1.0f : 0.0f); });
    Engine::StepFrames(2, 0.1f);
    EXPECT_TRUE(SocialSdk::IsScreenOpen());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // The time scale is 0 by now, so a wait in game time would never end; 2.1 s of real time just
    // exceeds the 2 s set above.
    Engine::StepSeconds(2.1f, 0.1f);
    EXPECT_FALSE(SocialSdk::IsScreenOpen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(SocialSdkTest, ASecondInitKeepsTheFirstCallbacks) {
    Start();
    int secondInits = 0;
    // Both requests are made before the first frame, so one step must answer both init callbacks.
    SocialSdk::Init([&] { ++secondInits; },
                    [](bool) { FAIL() << "the second hide callback must not be used"; });
    Engine::Step();
    EXPECT_EQ(inits, 1);
    EXPECT_EQ(secondInits, 1);
    SocialSdk::OpenScreen();
    Engine::Step();
    EXPECT_EQ(shownCalls, std::vector<bool>{false});
}

}  // namespace
}  // namespace engine
