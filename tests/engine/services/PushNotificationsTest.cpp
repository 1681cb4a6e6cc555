/*
 * Checks the notification permission flow: an id that Initialize accepts turns the service on,
 * RequestPermission hands back an unfinished operation, and stepping the engine completes it. With
 * no screens installed the answer comes from the push settings; with screens installed the prompt
 * stays open until AnswerPermission is called. Either way the outcome arrives in a later frame, so
 * the tests step the engine between asking and checking.
 */
#include <gtest/gtest.h>

#include <string>

#include "ServicesFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/services/PushNotifications.h"
#include "engine/services/ServiceScreens.h"

namespace engine {
namespace {

constexpr const char* kAppId = "0f8fad5b-d9cb-469f-a165-70867728950e";

class PushNotificationsTest : public servicestest::ServicesTest {};

struct AppIdCase {
    const char* name;
    const char* id;
    bool valid;
};

class AppIdTest : public PushNotificationsTest, public ::testing::WithParamInterface<AppIdCase> {};

TEST_P(AppIdTest, OnlyA36CharacterGuidStartsTheSdk) {
    LogCapture capture;
    EXPECT_EQ(PushNotifications::Initialize(GetParam().id), GetParam().valid);
    EXPECT_EQ(PushNotifications::IsInitialized(), GetParam().valid);
    EXPECT_EQ(capture.Contains("Push: the application id is not a 36-character GUID; notifications stay off"),
              !GetParam().valid);
}

// NoDashes is padded with four zeros to 36 characters, and DashMisplaced also has 36 with its
// first dash at index 7 instead of 8, so length alone cannot turn either of them down. Upper-case
// hex digits count as valid.
INSTANTIATE_TEST_SUITE_P(
    Ids, AppIdTest,
    ::testing::Values(AppIdCase{"LowerCase", kAppId, true},
                      AppIdCase{"UpperCase", "0F8FAD5B-D9CB-469F-A165-70867728950E", true},
                      AppIdCase{"Placeholder", "ENTER_PUSH_APP_ID_HERE", false},
                      AppIdCase{"Empty", "", false},
                      AppIdCase{"NoDashes", "0f8fad5bd9cb469fa16570867728950e0000", false},
                      AppIdCase{"DashMisplaced", "0f8fad5-bd9cb-469f-a165-70867728950e", false},
                      AppIdCase{"NotHex", "0f8fad5b-d9cb-469f-a165-70867728950g", false},
                      AppIdCase{"TooLong", "0f8fad5b-d9cb-469f-a165-70867728950e0", false},
                      AppIdCase{"Braced", "{0f8fad5b-d9cb-469f-a165-70867728950}", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The answer text is set before each request, and the second round initialises again with the same
// id, which must still return true. A denial is a successful operation whose result is false, not
// an error.
TEST_F(PushNotificationsTest, ThePromptAnswersInALaterFrameAsThePolicySays) {
    for (const char* answer : {"allow", "deny"}) {
        Settings().push.headlessAnswer = answer;
        ASSERT_TRUE(PushNotifications::Initialize(kAppId));
        auto operation = PushNotifications::RequestPermission();
        EXPECT_FALSE(operation->IsDone());
        Engine::StepFrames(3);
        ASSERT_TRUE(operation->IsSuccessful());
        EXPECT_EQ(*operation->Result(), std::string(answer) == "allow") << answer;
    }
}

// The failure takes the same delayed path as an answer: the operation is still open right after
// the call and carries its error, with no result, after one step.
TEST_F(PushNotificationsTest, APromptBeforeInitialisingFailsWithANamedError) {
    auto operation = PushNotifications::RequestPermission();
    EXPECT_FALSE(operation->IsDone());
    Engine::Step();
    ASSERT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->ErrorCode(), static_cast<int>(PushErrorCode::NotInitialized));
    EXPECT_EQ(operation->ErrorName(), "NotInitialized");
    EXPECT_FALSE(operation->Result().has_value());
}

// Counts the prompts and leaves them unanswered, so a test decides when the answer comes.
struct PromptScreens : IServiceScreens {
    int prompts = 0;
    void ShowFullscreenAd(const FullscreenAdView&) override {}
    void ShowBanner(const std::string&, BannerPosition, Color) override {}
    void HideBanner(const std::string&) override {}
    void AskNotificationPermission() override { ++prompts; }
    void ShowReviewDialog() override {}
};

TEST_F(PushNotificationsTest, InAWindowTheDialogAnswersEveryWaitingPrompt) {
    PromptScreens screens;
    ServicesSystem::Get().SetScreens(&screens);
    ASSERT_TRUE(PushNotifications::Initialize(kAppId));
    auto first = PushNotifications::RequestPermission();
    auto second = PushNotifications::RequestPermission();
    // Two requests share one prompt. Ten frames are well past the three that suffice without
    // screens, which shows that the configured answer is not used here.
    Engine::StepFrames(10);
    EXPECT_EQ(screens.prompts, 1);
    EXPECT_TRUE(PushNotifications::IsPromptOpen());
    EXPECT_FALSE(first->IsDone());

    PushNotifications::AnswerPermission(false);
    EXPECT_FALSE(first->IsDone());  // not inside the dialog's own call
    Engine::Step();
    EXPECT_TRUE(first->IsSuccessful());
    EXPECT_TRUE(second->IsSuccessful());
    EXPECT_FALSE(*first->Result());
    EXPECT_FALSE(PushNotifications::IsPromptOpen());
}

}  // namespace
}  // namespace engine
