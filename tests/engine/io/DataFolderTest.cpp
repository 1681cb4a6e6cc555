/*
 * Checks how the data folder is chosen and created. An explicit override comes first, then an
 * absolute XDG_DATA_HOME, then HOME, then the home folder in the user database. The Resolve tests
 * set the environment through a scoped helper and compare the returned path. The Ensure tests call
 * SetPath first, since Path, File and Ensure work from that shared setting, and they read an empty
 * string as success.
 */
#include "engine/io/DataFolder.h"

#include "ScopedEnv.h"
#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// An absent optional means the variable is unset, which is a different case from one set to empty
// text. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct ResolveCase {
    const char* name;
    std::string overrideDir;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

class DataFolderResolve : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(DataFolderResolve, PicksTheFolder) {
    iotest::ScopedEnv env;
    env.Set("XDG_DATA_HOME", GetParam().xdgDataHome);
    env.Set("HOME", GetParam().home);
    EXPECT_EQ(engine::DataFolder::Resolve(GetParam().overrideDir), fs::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Table, DataFolderResolve,
    ::testing::Values(
        ResolveCase{"OverrideWins", "/srv/saves", "/xdg", "/home/ann", "/srv/saves"},
        ResolveCase{"RelativeOverrideKeptAsGiven", "saves", std::nullopt, "/home/ann", "saves"},
        ResolveCase{"XdgDataHome", "", "/xdg", "/home/ann", "/xdg/deadstop"},
        ResolveCase{"RelativeXdgIsIgnored", "", "xdg", "/home/ann", "/home/ann/.local/share/deadstop"},
        ResolveCase{"EmptyXdgIsIgnored", "", "", "/home/ann", "/home/ann/.local/share/deadstop"},
        ResolveCase{"NoXdg", "", std::nullopt, "/home/ann", "/home/ann/.local/share/deadstop"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DataFolder, WithoutHomeTheUserDatabaseGivesTheHomeFolder) {
    // getpwuid may return storage that a later call overwrites, so the folder is copied into a
    // path before Resolve runs.
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_NE(user, nullptr);
    const fs::path expected = fs::path(user->pw_dir) / ".local" / "share" / "deadstop";
    // An unset HOME and an empty one must both fall back to the user database.
    for (const std::optional<std::string>& home :
         {std::optional<std::string>(), std::optional<std::string>("")}) {
        iotest::ScopedEnv env;
        env.Set("XDG_DATA_HOME", std::nullopt);
        env.Set("HOME", home);
        EXPECT_EQ(engine::DataFolder::Resolve(""), expected);
    }
}

TEST(DataFolder, EnsureCreatesTheFolderOnFirstUse) {
    iotest::TempFolder temp;
    // Two parent levels are missing as well, so Ensure has to create the whole chain.
    const fs::path folder = temp / "a" / "b" / "deadstop";
    engine::DataFolder::SetPath(folder);
    EXPECT_EQ(engine::DataFolder::Path(), folder);
    EXPECT_EQ(engine::DataFolder::File("PlayerData.json"), folder / "PlayerData.json");
    EXPECT_FALSE(fs::exists(folder));  // asking for paths creates nothing

    EXPECT_EQ(engine::DataFolder::Ensure(), "");
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(engine::DataFolder::Ensure(), "");  // and again, when it is there
}

TEST(DataFolder, EnsureReportsAFileInTheWay) {
    iotest::TempFolder temp;
    iotest::WriteBytes(temp / "blocked", "x");
    engine::DataFolder::SetPath(temp / "blocked");
    const std::string error = engine::DataFolder::Ensure();
    EXPECT_THAT(error, StartsWith("could not create the data folder " + (temp / "blocked").string()));

    // Here the file stands in for a parent folder, and the system's own reason must reach the
    // message.
    engine::DataFolder::SetPath(temp / "blocked" / "below");
    EXPECT_THAT(engine::DataFolder::Ensure(), HasSubstr("Not a directory"));
}

}  // namespace

// The second argument replaces the last folder of the default path. It is not appended to an
// override: "/srv/saves" stays as it is.
TEST(DataFolder, EachAppHasItsOwnDefaultFolderAndAnOverrideStillWins) {
    iotest::ScopedEnv env;
    env.Set("XDG_DATA_HOME", std::string("/xdg"));
    EXPECT_EQ(engine::DataFolder::Resolve("", "vardex-sandbox"), fs::path("/xdg/vardex-sandbox"));
    EXPECT_EQ(engine::DataFolder::Resolve("/srv/saves", "vardex-sandbox"), fs::path("/srv/saves"));
    env.Set("XDG_DATA_HOME", std::nullopt);
    env.Set("HOME", std::string("/home/ann"));
    EXPECT_EQ(engine::DataFolder::Resolve("", "vardex-sandbox"),
              fs::path("/home/ann/.local/share/vardex-sandbox"));
}
