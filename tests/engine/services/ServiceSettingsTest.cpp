/*
 * Checks how the services settings get their values: from defaults, from services.json in the
 * test's data folder, and from command-line flags applied on top. LoadOrCreate returns settings in
 * every case tried here and differs in what it does to the file: it creates a missing one, sets a
 * damaged one aside under a .corrupt name, and leaves one alone that the system failed to read.
 * LoadSettings also passes the platform and reachability on to Application. Log captures confirm
 * that each fallback is reported.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <string>

#include <cerrno>
#include <sys/stat.h>

#include "ServicesFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/io/JsonText.h"
#include "engine/io/SafeFile.h"
#include "engine/services/ServiceOverrides.h"
#include "engine/services/ServiceSettings.h"

namespace engine {
namespace {

class ServiceSettingsTest : public servicestest::ServicesTest {
protected:
    std::filesystem::path File() const { return Folder() / ServiceSettings::kFileName; }
    // Replaces the whole file and writes in binary mode, so later comparisons with the set-aside
    // copy are byte for byte.
    void Write(const std::string& text) {
        std::ofstream out(File(), std::ios::binary | std::ios::trunc);
        out << text;
    }
};

// The file on disk is checked as well as the returned settings, because the defaults have to be
// written out for a user to edit.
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
    // Goes through ServicesSystem instead of calling LoadOrCreate directly, since the Application
    // checks below need the loaded values to be applied too. The unknown key in the file is
    // ignored.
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

// The file is well-formed and every value has the right type; only the words are not accepted
// ones. Six fields are wrong, so exactly six warnings are expected, one for each.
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
    int copies = 0;
    // The first text is cut off, while the other two are valid JSON whose top level is not an
    // object; all three count as unreadable.
    for (const char* bad : {"{\"ads\":", "[1,2]", "\"just text\""}) {
        Write(bad);
        LogCapture capture;
        const ServiceSettings settings = ServiceSettings::LoadOrCreate();
        EXPECT_TRUE(
            capture.Contains("Services: services.json is unreadable, set aside as services.json.corrupt"))
            << bad;
        EXPECT_EQ(settings.ads.sdkKey, "ENTER_SDK_KEY_HERE");
        // The newest bad file is found under the plain .corrupt name in every round, so an earlier
        // copy has to make way for it.
        EXPECT_EQ(ReadFile(Folder() / "services.json.corrupt"), bad);
        EXPECT_TRUE(JsonText::Parse(ReadFile(File())).has_value());
        ++copies;
    }
    // Three rounds leave copies at 3, so the name looked for is services.json.corrupt.2: earlier
    // copies are kept under numbers instead of being overwritten.
    EXPECT_TRUE(std::filesystem::exists(Folder() / ("services.json.corrupt." + std::to_string(copies - 1))));
}

// Two fields have the wrong type, a text for adSeconds and a number for headlessAnswer. They fall
// back to defaults while their neighbours, even within the same "ads" section, keep the stored
// values.
TEST_F(ServiceSettingsTest, OneWrongTypedFieldCostsOnlyThatField) {
    const std::string original =
        R"({"ads":{"sdkKey":"mine","adSeconds":"long"},"analytics":{"maxBufferedEvents":5},)"
        R"("push":{"headlessAnswer":7},"reachability":"carrier"})";
    Write(original);
    LogCapture capture;
    const ServiceSettings settings = ServiceSettings::LoadOrCreate();
    EXPECT_EQ(settings.ads.sdkKey, "mine");
    EXPECT_EQ(settings.ads.adSeconds, ServiceSettings{}.ads.adSeconds);
    EXPECT_EQ(settings.analytics.maxBufferedEvents, 5);
    EXPECT_EQ(settings.push.headlessAnswer, "allow");
    EXPECT_EQ(settings.reachability, "carrier");
    EXPECT_TRUE(capture.Contains(
        "Services: services.json ads.adSeconds: expected a 32-bit float; using the default for it"));
    EXPECT_TRUE(capture.Contains("Services: services.json push.headlessAnswer: expected a string"));
    // The untouched original is kept aside, because the stored file is rewritten without the two
    // wrong values.
    EXPECT_EQ(ReadFile(Folder() / "services.json.corrupt"), original);
    // The stored file keeps every readable setting and reads back without a word.
    LogCapture again;
    EXPECT_EQ(ServiceSettings::LoadOrCreate().ads.sdkKey, "mine");
    EXPECT_TRUE(again.Lines().empty());
}

// A failed read says nothing about the contents, which may be perfectly good. The defaults
// therefore serve this run only, and the file is neither renamed nor overwritten.
TEST_F(ServiceSettingsTest, AFileTheSystemCouldNotReadIsLeftAlone) {
    Write(R"({"ads":{"sdkKey":"mine"}})");
    SafeFile::SetReadFaultForTesting(EIO);
    LogCapture capture;
    EXPECT_EQ(ServiceSettings::LoadOrCreate().ads.sdkKey, "ENTER_SDK_KEY_HERE");
    EXPECT_TRUE(capture.Contains("Services: could not read services.json, left it as it is"));
    // ReadFile opens the file through std::ifstream, not SafeFile, so it sees what is really on
    // disk despite the injected fault.
    EXPECT_EQ(ReadFile(File()), R"({"ads":{"sdkKey":"mine"}})");
    EXPECT_FALSE(std::filesystem::exists(Folder() / "services.json.corrupt"));
}

// Opening a named pipe for reading normally blocks until a writer appears, and /dev/zero never
// reaches an end, so a plain read of either could hang the start. The loader has to recognise the
// file type, give its reason in the log and go on with defaults.
TEST_F(ServiceSettingsTest, APipeOrADeviceInThePlaceOfTheFileIsNotWaitedOn) {
    // mkfifo fails when the name is taken, so whatever stands there is removed first; removing a
    // missing file is no error.
    std::filesystem::remove(File());
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    LogCapture capture;
    EXPECT_EQ(ServiceSettings::LoadOrCreate().ads.sdkKey, "ENTER_SDK_KEY_HERE");
    EXPECT_TRUE(capture.Contains("it is a named pipe, not a regular file"));
    EXPECT_TRUE(std::filesystem::is_fifo(Folder() / "services.json.corrupt"));
    // The link is made under a spare name and renamed into place, because rename replaces an
    // existing file where create_symlink would fail.
    std::filesystem::create_symlink("/dev/zero", Folder() / "services.json.new");
    std::filesystem::rename(Folder() / "services.json.new", File());
    EXPECT_EQ(ServiceSettings::LoadOrCreate().ads.sdkKey, "ENTER_SDK_KEY_HERE");
    EXPECT_TRUE(capture.Contains("it is a character device, not a regular file"));
    // Reading the path to its end is possible again only because the link has been replaced by a
    // regular file with JSON in it.
    EXPECT_TRUE(JsonText::Parse(ReadFile(File())).has_value());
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
    // Parsing alone does not change the settings; ApplyTo copies the given flags over the values
    // loaded from the file, so it must come after LoadSettings. The single --review-result flag
    // sets both the request and the launch result.
    overrides.ApplyTo(ServicesSystem::Get());
    EXPECT_EQ(Settings().AdPolicy(), AdWatchPolicy::Fail);
    EXPECT_EQ(Settings().review.requestResult, "InternalError");
    EXPECT_EQ(Settings().review.launchResult, "InternalError");
    EXPECT_FALSE(Settings().PushAllows());
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Settings().platform, "");  // not given: the file's value stays
}

TEST_F(ServiceSettingsTest, UnknownFlagValuesAreUsageErrorsNamingTheAcceptedOnes) {
    const struct {
        const char* flag;
        const char* value;
        const char* error;
    } cases[] = {
        {"--ad-policy", "bogus", "--ad-policy: expected one of watch, close, fail; got 'bogus'"},
        {"--push-answer", "maybe", "--push-answer: expected one of allow, deny; got 'maybe'"},
        {"--reachability", "wifi", "--reachability: expected one of lan, carrier, none; got 'wifi'"},
        {"--platform", "amiga",
         "--platform: expected one of android, linux, windows, osx, iphone; got 'amiga'"},
        {"--review-result", "Maybe",
         "--review-result: expected one of NoError, NetworkError, ServiceUnavailable, StoreNotFound, "
         "InvalidRequest, InternalError; got 'Maybe'"},
    };
    // Options and parser are built anew for each case, so nothing parsed earlier carries over. The
    // full message is compared, which ties the order of the accepted values to the table above.
    for (const auto& c : cases) {
        ServiceOverrides overrides;
        CLI::App cli;
        overrides.AddOptions(cli);
        const char* argv[] = {"game", c.flag, c.value};
        try {
            cli.parse(3, argv);
            // Reached only when parse did not throw, meaning that the bad value got through.
            ADD_FAILURE() << c.flag << " " << c.value << " was accepted";
        } catch (const CLI::ValidationError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

}  // namespace
}  // namespace engine
