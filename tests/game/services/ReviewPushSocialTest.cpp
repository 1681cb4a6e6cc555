// The review flow and the privacy page, the push start and the social SDK start with its pause.

#include <gmock/gmock.h>

#include <optional>

#include "GameServicesTest.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/services/PushNotifications.h"
#include "engine/services/SocialSdk.h"
#include "game/flow/FileHandler.h"
#include "game/flow/PlayerData.h"
#include "game/services/InAppReview.h"
#include "game/services/PushNotification.h"
#include "game/services/SocialInt.h"

namespace servicestest {
namespace {

using ::testing::ElementsAre;

// Runs the review flow, the push start and the social SDK start by stepping the engine, then
// checks what they leave behind: the saved record, the log, the opened addresses and the state of
// the services. ReviewTest first puts a fresh player record on disk, because a successful review
// is marked in that record. ReviewFlowTest feeds the same flow with chosen answers for its two
// steps. The push and social tests use the plain services fixture and add their component
// themselves, after changing the settings it depends on.
class ReviewTest : public GameServicesTest {
protected:
    void SetUp() override {
        GameServicesTest::SetUp();
        ASSERT_TRUE(FileHandler::SaveToJSON(PlayerData{}, FileHandler::PlayerDataSaveFileName));
        // Forces the first save to disk now; landing later, it would change the file time that a
        // test compares.
        ASSERT_TRUE(FileHandler::Flush());
        review = engine::GameObject::Create("Review")->AddComponent<InAppReview>();
    }
    // Flushes pending saves before reading, so the answer comes from the file as it finally
    // stands. A record that can't be read counts as not reviewed.
    static bool Reviewed() {
        FileHandler::Flush();
        const std::optional<PlayerData> record =
            FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName);
        return record && record->isReviwed;
    }
    // Keeps the error texts in the order they were logged, so a test can compare both their number
    // and their sequence.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const engine::LogLine& line : log.Lines())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }

    InAppReview* review = nullptr;
    // Constructed with the fixture, ahead of SetUp.
    engine::LogCapture log;
};

TEST_F(ReviewTest, OnAnotherPlatformThanAndroidNothingHappensAndNothingIsWritten) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    const auto written = std::filesystem::last_write_time(folder / FileHandler::PlayerDataSaveFileName);
    review->ReviewApp();
    // Well past the one-second wait that the flow has on Android, so a flow started by mistake
    // would have shown itself.
    engine::Engine::StepSeconds(3.0f);
    EXPECT_EQ(review->m_ReviewManager, nullptr);
    EXPECT_FALSE(Reviewed());
    // Comes after Reviewed(), whose flush would have written any save still waiting.
    EXPECT_EQ(std::filesystem::last_write_time(folder / FileHandler::PlayerDataSaveFileName), written);
    EXPECT_TRUE(log.Lines().empty());
}

struct ReviewCase {
    const char* name;
    const char* requestResult;
    const char* launchResult;
    // The exact error lines expected, in order; a failing step logs its result name as the text.
    std::vector<std::string> errors;
    bool reviewed;
};

class ReviewFlowTest : public ReviewTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewFlowTest, OnAndroidTheRecordIsMarkedOnlyWhenBothStepsSucceed) {
    // Platform and answers are set before the press; Settings() returns a reference to the live
    // settings, so these changes reach the flow.
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    Settings().review.requestResult = GetParam().requestResult;
    Settings().review.launchResult = GetParam().launchResult;
    review->ReviewApp();
    // No frame has run yet, so the manager must be created inside ReviewApp itself.
    EXPECT_NE(review->m_ReviewManager, nullptr);
    engine::Engine::StepSeconds(0.9f);  // a second of waiting before the request
    EXPECT_TRUE(Errors().empty());
    // Brings the total to 2.9 seconds: one second of waiting plus two answers at a latency of 0.1
    // seconds fit in easily.
    engine::Engine::StepSeconds(2.0f);
    EXPECT_EQ(Errors(), GetParam().errors);
    EXPECT_EQ(Reviewed(), GetParam().reviewed);
    // The review info must be gone at the end of each outcome, success or failure.
    EXPECT_FALSE(review->m_PlayReviewInfo.has_value());
}

// In RequestFails the launch is set to succeed, so the unmarked record shows that the flow stops
// after a failed request.
INSTANTIATE_TEST_SUITE_P(
    Results, ReviewFlowTest,
    ::testing::Values(ReviewCase{"BothSucceed", "NoError", "NoError", {}, true},
                      ReviewCase{
                          "RequestFails", "ServiceUnavailable", "NoError", {"ServiceUnavailable"}, false},
                      ReviewCase{"LaunchFails", "NoError", "InternalError", {"InternalError"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviewTest, TwoPressesRunTwoFlowsThatEachSucceed) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    review->ReviewApp();
    // The second press falls inside the first flow's one-second wait: the flows would make their
    // requests at about 1.0 and 1.5 seconds, so they overlap.
    engine::Engine::StepSeconds(0.5f);
    review->ReviewApp();
    engine::Engine::StepSeconds(3.0f);
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(Reviewed());
}

TEST_F(ReviewTest, ThePrivacyPolicyOpensTheAddressOfTheSettings) {
    GameServices::EnsureCreated();
    ASSERT_NE(GameServices::Review(), nullptr);
    // Uses the review component of the services object, not the one the fixture created.
    GameServices::Review()->OpenPrivacyPolicy();
    EXPECT_THAT(engine::Application::OpenedURLs(), ElementsAre("https://studio.example/privacy"));
}

TEST_F(GameServicesTest, PushStartsWithTheApplicationIdAndAsksForPermission) {
    engine::LogCapture log;
    Settings().push.headlessAnswer = "deny";  // the answer is not used either way
    // The id is assigned after AddComponent but before the first step, which is early enough
    // because the component starts push in that step.
    engine::GameObject::Create("Push")->AddComponent<PushNotification>()->appId = Settings().push.appId;
    engine::Engine::Step();
    EXPECT_TRUE(engine::PushNotifications::IsInitialized());
    EXPECT_EQ(engine::PushNotifications::AppId(), Settings().push.appId);
    EXPECT_TRUE(engine::PushNotifications::IsPromptOpen());
    // The prompt closes by itself within these frames, since the headless answer stands in for the
    // player.
    engine::Engine::StepFrames(3);
    EXPECT_FALSE(engine::PushNotifications::IsPromptOpen());
    EXPECT_TRUE(log.Lines().empty());
}

struct PushIdCase {
    const char* name;
    const char* appId;
    engine::LogLevel level;
    const char* line;
};

class PushIdTest : public GameServicesTest, public ::testing::WithParamInterface<PushIdCase> {};

TEST_P(PushIdTest, PushWithoutAGuidStaysOffAndAsksNothing) {
    engine::LogCapture log;
    engine::GameObject::Create("Push")->AddComponent<PushNotification>()->appId = GetParam().appId;
    engine::Engine::StepFrames(3);
    EXPECT_FALSE(engine::PushNotifications::IsInitialized());
    EXPECT_FALSE(engine::PushNotifications::IsPromptOpen());
    // Fatal on a mismatch, because the next lines index the first log entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, GetParam().level);
    EXPECT_EQ(log.Lines()[0].text, GetParam().line);
}

// An id that was not filled in is an ordinary state and logs at Info. The malformed one has 23
// characters because its last group is cut off, and logs an Error.
INSTANTIATE_TEST_SUITE_P(
    Ids, PushIdTest,
    ::testing::Values(
        PushIdCase{"NotFilledIn", "ENTER_PUSH_APP_ID_HERE", engine::LogLevel::Info,
                   "Push: no application id is set (push.appId in services.json); notifications stay off"},
        PushIdCase{"Empty", "", engine::LogLevel::Info,
                   "Push: no application id is set (push.appId in services.json); notifications stay off"},
        PushIdCase{"Malformed", "0f8fad5b-d9cb-469f-a165", engine::LogLevel::Error,
                   "Push: the application id is not a 36-character GUID; notifications stay off"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameServicesTest, TheSocialSdkStartsOnceAndReportsTheActivation) {
    engine::GameObject::Create("Social")->AddComponent<SocialInt>();
    engine::Engine::Step();
    EXPECT_TRUE(engine::SocialSdk::IsInitialized());
    EXPECT_EQ(engine::SocialSdk::ActivatedCount(), 1);
    // Already started: a second one only reports the activation.
    engine::GameObject::Create("Social")->AddComponent<SocialInt>();
    // No frame is stepped after the second AddComponent, so the activation is reported during that
    // call.
    EXPECT_EQ(engine::SocialSdk::ActivatedCount(), 2);
}

TEST_F(GameServicesTest, AFailedSocialStartIsLoggedAndTheGameGoesOn) {
    // Must come before the component is added, as the start reads it.
    Settings().social.initSucceeds = false;
    engine::LogCapture log;
    engine::GameObject::Create("Social")->AddComponent<SocialInt>();
    engine::Engine::Step();
    EXPECT_EQ(engine::SocialSdk::ActivatedCount(), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "Failed to initialize the social SDK");
}

TEST_F(GameServicesTest, WhileTheSocialSdkHidesTheGameTimeStandsStillAndRunsAtOneAfterwards) {
    engine::GameObject::Create("Social")->AddComponent<SocialInt>();
    engine::Engine::Step();
    // A scale other than 1 tells the two outcomes apart: closing the screen sets 1 and does not
    // bring back 0.2.
    engine::Time::SetTimeScale(0.2f);  // slow motion when the SDK's screen opens
    engine::SocialSdk::OpenScreen();
    engine::Engine::Step();
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    engine::SocialSdk::CloseScreen();
    engine::Engine::Step();
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
}

}  // namespace
}  // namespace servicestest
