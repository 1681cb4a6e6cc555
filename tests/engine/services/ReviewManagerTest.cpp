/*
 * Runs the two-step review flow: RequestReviewFlow yields a ticket, and LaunchReviewFlow spends
 * it. Both return operations that finish as engine time is stepped, after the latency from the
 * settings or, when screens are installed, after the dialog is closed. Failures come from the
 * settings, the platform, the network state or a bad ticket, and show up as named errors on the
 * operation.
 */
#include <gtest/gtest.h>

#include <string>

#include "ServicesFixture.h"
#include "engine/core/Engine.h"
#include "engine/services/ReviewManager.h"
#include "engine/services/ServiceScreens.h"

namespace engine {
namespace {

class ReviewManagerTest : public servicestest::ServicesTest {
protected:
    // The base SetUp calls Application::Reset, so the platform and the latency are set after it.
    // Tests that expect a ticket need Android, because another platform ends the request with
    // StoreNotFound.
    void SetUp() override {
        ServicesTest::SetUp();
        Application::SetPlatform(RuntimePlatform::Android);
        Settings().review.latencySeconds = 0.5f;
    }
    // Advances in ticks of 0.1 s, fine enough to stop on either side of the 0.5 s latency.
    static void Seconds(float s) { Engine::StepSeconds(s, 0.1f); }
};

// With a latency of 0.5 s the request is still open at 0.4 s and done by 0.6 s. The launch then
// waits for a latency of its own, counted from its own call.
TEST_F(ReviewManagerTest, RequestThenLaunchEndsWithoutError) {
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    EXPECT_FALSE(request->IsDone());
    Seconds(0.4f);
    EXPECT_FALSE(request->IsDone());
    Seconds(0.2f);
    ASSERT_TRUE(request->IsSuccessful());
    EXPECT_EQ(request->ErrorCode(), static_cast<int>(ReviewErrorCode::NoError));

    auto launch = manager.LaunchReviewFlow(*request->Result());
    EXPECT_FALSE(launch->IsDone());
    Seconds(0.6f);
    EXPECT_TRUE(launch->IsSuccessful());
}

// One row holds one cause of failure; its other fields stay at values that would let the request
// succeed, so the expected name can be traced to that cause.
struct ReviewFailure {
    const char* name;
    const char* requestResult;
    RuntimePlatform platform;
    NetworkReachability reachability;
    const char* expected;
};

class ReviewFailureTest : public ReviewManagerTest, public ::testing::WithParamInterface<ReviewFailure> {};

TEST_P(ReviewFailureTest, ARequestFailsWithANamedError) {
    const ReviewFailure& failure = GetParam();
    // Settings, platform and reachability are all in place before the request is made. In the
    // NotAndroid and NoInternet rows the configured result is NoError, yet the environment still
    // makes the request fail.
    Settings().review.requestResult = failure.requestResult;
    Application::SetPlatform(failure.platform);
    Application::SetInternetReachability(failure.reachability);
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    Seconds(1.0f);
    ASSERT_TRUE(request->IsDone());
    EXPECT_FALSE(request->IsSuccessful());
    EXPECT_EQ(request->ErrorName(), failure.expected);
    EXPECT_EQ(request->ErrorName(), ReviewErrorCodeName(static_cast<ReviewErrorCode>(request->ErrorCode())));
    EXPECT_FALSE(request->Result().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ReviewFailureTest,
    ::testing::Values(ReviewFailure{"Configured", "ServiceUnavailable", RuntimePlatform::Android,
                                    NetworkReachability::ReachableViaLocalAreaNetwork, "ServiceUnavailable"},
                      ReviewFailure{"NotAndroid", "NoError", RuntimePlatform::LinuxPlayer,
                                    NetworkReachability::ReachableViaLocalAreaNetwork, "StoreNotFound"},
                      ReviewFailure{"NoInternet", "NoError", RuntimePlatform::Android,
                                    NetworkReachability::NotReachable, "NetworkError"}),
    [](const auto& info) { return std::string(info.param.name); });

// The request and the launch have separate configured results: here the request still delivers a
// ticket and only the launch reports the error.
TEST_F(ReviewManagerTest, ALaunchCanFailWithANamedError) {
    Settings().review.launchResult = "InternalError";
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    Seconds(1.0f);
    auto launch = manager.LaunchReviewFlow(*request->Result());
    Seconds(1.0f);
    EXPECT_EQ(launch->ErrorName(), "InternalError");
}

TEST_F(ReviewManagerTest, ATicketServesOneLaunchOfItsOwnClient) {
    ReviewManager manager;
    ReviewManager other;
    auto request = manager.RequestReviewFlow();
    Seconds(1.0f);
    const ReviewInfo ticket = *request->Result();

    // The foreign attempt goes first and must not use up the ticket, since the owner's launch
    // after it still succeeds. The second launch by the owner is refused although the first is
    // still running when it is made, so a ticket counts as spent from the launch call, not from
    // its end.
    auto foreign = other.LaunchReviewFlow(ticket);
    auto invented = manager.LaunchReviewFlow(ReviewInfo{ticket.ticket + 100});
    auto first = manager.LaunchReviewFlow(ticket);
    auto again = manager.LaunchReviewFlow(ticket);
    Seconds(1.0f);
    EXPECT_EQ(foreign->ErrorName(), "InvalidRequest");
    EXPECT_EQ(invented->ErrorName(), "InvalidRequest");
    EXPECT_TRUE(first->IsSuccessful());
    EXPECT_EQ(again->ErrorName(), "InvalidRequest");
}

// Counts the review dialogs and leaves them open, so the launch ends when the test says so.
struct DialogScreens : IServiceScreens {
    int dialogs = 0;
    void ShowFullscreenAd(const FullscreenAdView&) override {}
    void ShowBanner(const std::string&, BannerPosition, Color) override {}
    void HideBanner(const std::string&) override {}
    void AskNotificationPermission() override {}
    void ShowReviewDialog() override { ++dialogs; }
};

TEST_F(ReviewManagerTest, InAWindowTheLaunchEndsWhenTheDialogCloses) {
    DialogScreens screens;
    ServicesSystem::Get().SetScreens(&screens);
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    Seconds(1.0f);
    auto launch = manager.LaunchReviewFlow(*request->Result());
    // Five seconds is ten times the latency, so a launch that ended by time would be done here.
    // With screens installed it waits for FinishReviewDialog, and even then completes in the
    // following step.
    Seconds(5.0f);
    EXPECT_EQ(screens.dialogs, 1);
    EXPECT_TRUE(ReviewManager::IsDialogOpen());
    EXPECT_FALSE(launch->IsDone());
    ReviewManager::FinishReviewDialog();
    EXPECT_FALSE(launch->IsDone());
    Engine::Step();
    EXPECT_TRUE(launch->IsSuccessful());
    EXPECT_EQ(launch->Result()->ticket, request->Result()->ticket);
}

}  // namespace
}  // namespace engine
