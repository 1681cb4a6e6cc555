#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include "ServicesFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/io/JsonText.h"
#include "engine/services/ServiceOverrides.h"
#include "engine/services/ServiceSettings.h"

namespace engine {
namespace {

class ServiceSettingsTest : public servicestest::ServicesTest {
protected:
    std::filesystem::path File() const { return Folder() / ServiceSettings::kFileName; }
    void Write(const std::string& text) {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << text;
    }
};

TEST_F(ServiceSettingsTest, AMissingFileIsCreatedWithTheDefaults) {
    const ServiceSettings settings = ServiceSettings::LoadOrCreate();
    ASSERT_TRUE(std::filesystem::exists(File()));
    std::optional<ordered_json> stored = JsonText::Parse(ReadFile(File()));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)["ads"]["sdkKey"], "ENTER_SDK_KEY_HERE");
    EXPECT_EQ((*stored)["ads"]["headlessPolicy"], "watch");
    EXPECT_EQ((*stored)["push"]["appId"], "ENTER_PUSH_APP_ID_HERE");
    EXPECT_EQ((*stored)["reachability"], "lan");
    EXPECT_EQ(settings.ads.rewardedAdUnitId, ServiceSettings{}.ads.rewardedAdUnitId);
}

TEST_F(ServiceSettingsTest, StoredValuesAreReadAndApplied) {
    Write(R"({"ads":{"sdkKey":"k","rewardedAdUnitId":"r1","headlessPolicy":"close","failLoadsWith":"NoFill"},
             "push":{"appId":"0f8fad5b-d9cb-469f-a165-70867728950e"},"reachability":"none",
             "platform":"android","unknownKey":5})");
    ServicesSystem::Get().LoadSettings();
    const ServiceSettings& settings = Settings();
    EXPECT_EQ(settings.ads.sdkKey, "k");
    EXPECT_EQ(settings.ads.rewardedAdUnitId, "r1");
    EXPECT_EQ(settings.ads.bannerAdUnitId,
              ServiceSettings{}.ads.bannerAdUnitId);  // missing keeps the default
    EXPECT_EQ(settings.AdPolicy(), AdWatchPolicy::CloseEarly);
    EXPECT_EQ(settings.ads.failLoadsWith, "NoFill");
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(Application::Platform(), RuntimePlatform::Android);
}

TEST_F(ServiceSettingsTest, UnknownPolicyTextsFallBackToTheirDefaults) {
    Write(R"({"ads":{"headlessPolicy":"maybe","failDisplaysWith":"Gremlins"},"push":{"headlessAnswer":"yes"},
             "review":{"requestResult":"Sometimes"},"reachability":"wifi","platform":"amiga"})");
    LogCapture capture;
    const ServiceSettings settings = ServiceSettings::LoadOrCreate();
    EXPECT_EQ(settings.ads.headlessPolicy, "watch");
    EXPECT_EQ(settings.ads.failDisplaysWith, "");
    EXPECT_EQ(settings.push.headlessAnswer, "allow");
    EXPECT_EQ(settings.review.requestResult, "NoError");
    EXPECT_EQ(settings.reachability, "lan");
    EXPECT_EQ(settings.platform, "");
    EXPECT_TRUE(
        capture.Contains("Services: unknown value for ads.headlessPolicy in services.json, using \"watch\""));
    EXPECT_EQ(capture.Count("Services: unknown value for"), 6);
}

TEST_F(ServiceSettingsTest, AnUnreadableFileIsSetAsideAndReplacedByDefaults) {
    for (const char* bad : {"{\"ads\":", "{\"ads\":{\"adSeconds\":\"long\"}}", "[1,2]"}) {
        Write(bad);
        LogCapture capture;
        const ServiceSettings settings = ServiceSettings::LoadOrCreate();
        EXPECT_TRUE(
            capture.Contains("Services: services.json is unreadable, set aside as services.json.corrupt"))
            << bad;
        EXPECT_EQ(settings.ads.sdkKey, "ENTER_SDK_KEY_HERE");
        EXPECT_EQ(ReadFile(Folder() / "services.json.corrupt"), bad);
        EXPECT_TRUE(JsonText::Parse(ReadFile(File())).has_value());
    }
}

TEST_F(ServiceSettingsTest, CommandLineFlagsOverrideTheFile) {
    Write(R"({"ads":{"headlessPolicy":"watch"},"reachability":"lan"})");
    ServicesSystem::Get().LoadSettings();
    ServiceOverrides overrides;
    CLI::App cli;
    overrides.AddOptions(cli);
    const char* argv[] = {"game",          "--ad-policy",    "fail",    "--review-result",
                          "InternalError", "--reachability", "carrier", "--push-answer",
                          "deny"};
    cli.parse(static_cast<int>(std::size(argv)), argv);
    overrides.ApplyTo(ServicesSystem::Get());
    EXPECT_EQ(Settings().AdPolicy(), AdWatchPolicy::Fail);
    EXPECT_EQ(Settings().review.requestResult, "InternalError");
    EXPECT_EQ(Settings().review.launchResult, "InternalError");
    EXPECT_FALSE(Settings().PushAllows());
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Settings().platform, "");  // not given: the file's value stays
}

}  // namespace
}  // namespace engine
