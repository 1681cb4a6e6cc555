// The common flags: every value that is not one the run can use is a usage error (exit 2) with one line
// that names the flag and what it accepts; good values are read as written.

#include <gtest/gtest.h>

#include <CLI/CLI.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/AppRunner.h"

namespace engine {
namespace {

// Runs argument lists through AddCommonOptions and ParseCommandLine, then compares the exit code,
// the exact stderr text and the RunOptions fields. Parse builds a new CLI::App and new options for
// each call, so no case can leave a value behind for the next. A code of -1 means the arguments
// were accepted and the program may go on; a refused value gives 2.
struct Parsed {
    int code = -1;
    std::string error;
    RunOptions options;
};

Parsed Parse(std::vector<std::string> args) {
    Parsed parsed;
    CLI::App cli{"test"};
    AddCommonOptions(cli, parsed.options);
    // The parser takes argv[0] as the program name, so a name goes in front; without it the first
    // flag would be lost. The insertion comes before argv is filled because it can move the
    // strings the pointers refer to.
    args.insert(args.begin(), "game");
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    ::testing::internal::CaptureStderr();
    // Capture surrounds just this call, so the error holds what parsing printed and nothing else.
    parsed.code = ParseCommandLine(cli, static_cast<int>(argv.size()), argv.data());
    parsed.error = ::testing::internal::GetCapturedStderr();
    return parsed;
}

TEST(CommandLine, BadValuesAreUsageErrorsNamingTheFlagAndWhatItTakes) {
    // The process id keeps test programs running at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("deadstop-cli-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "notjson.json") << "{\n  \"events\": [ oops ]\n}";
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--seconds", "nan"},
         "--seconds: expected a number of seconds from 0 to 604800 (a week); got 'nan'"},
        {{"--seconds", "1e300"},
         "--seconds: expected a number of seconds from 0 to 604800 (a week); got '1e300'"},
        {{"--seconds", "-1"}, "--seconds: expected a number of seconds from 0 to 604800 (a week); got '-1'"},
        {{"--frames", "-1"},
         "--frames: expected a whole number from 0 to 1000000000, in decimal digits without leading zeros; "
         "got '-1'"},
        {{"--frames", "010"},
         "--frames: expected a whole number from 0 to 1000000000, in decimal digits without leading zeros; "
         "got '010'"},
        {{"--seed", "-5"},
         "--seed: expected a whole number from 0 to 18446744073709551615, in decimal digits without leading "
         "zeros; got '-5'"},
        {{"--seed", "99999999999999999999"},
         "--seed: expected a whole number from 0 to 18446744073709551615, in decimal digits without leading "
         "zeros; got '99999999999999999999'"},
        {{"--data-dir", ""}, "--data-dir: expected the name of a folder; got an empty text"},
        {{"--screenshot", "x.jpg"},
         "--screenshot: expected a file name ending in .png (pictures are written as PNG); got 'x.jpg'"},
        {{"--input-script", "/dev/zero"},
         "--input-script: could not read /dev/zero: it is a character device, not a regular file"},
        {{"--input-script", (folder / "notjson.json").string()},
         "--input-script: " + (folder / "notjson.json").string() +
             ": line 2 column 15: syntax error while parsing value - invalid literal; last read: "
             "'\"events\": [ o'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const Parsed parsed = Parse(c.args);
        EXPECT_EQ(parsed.code, 2);
        // Equality with a single newline at the end also proves that no usage text follows the
        // message.
        EXPECT_EQ(parsed.error, c.error + "\n");
    }
    std::filesystem::remove_all(folder);
}

TEST(CommandLine, GoodValuesAreReadAsWritten) {
    const Parsed parsed = Parse({"--frames", "10", "--seconds", "2.5", "--seed", "18446744073709551615",
                                 "--screenshot", "shot.PNG", "--data-dir", "/tmp/d", "--headless"});
    ASSERT_EQ(parsed.code, -1) << parsed.error;
    EXPECT_EQ(parsed.options.frames, 10);
    EXPECT_EQ(parsed.options.seconds, 2.5);
    // The largest 64-bit value shows that the seed does not pass through a signed or floating
    // type, which could not hold it.
    EXPECT_EQ(parsed.options.seed, UINT64_MAX);
    // The ending check ignores case: .PNG passes, and the name keeps its capitals.
    EXPECT_EQ(parsed.options.screenshot, "shot.PNG");
    EXPECT_EQ(parsed.options.dataDir, "/tmp/d");
    EXPECT_TRUE(parsed.options.headless);
    // A lone 0 is a valid number, though 010 is refused for its leading zero.
    EXPECT_EQ(Parse({"--frames", "0", "--seed", "0"}).options.frames, 0);
}

}  // namespace
}  // namespace engine
