// The shared frame loop in its headless form: exact frames, limits, quit requests, and a clear exit code
// when the data folder can't be used.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/EngineSystems.h"

namespace engine {
namespace {

// Runs engine::Run headless with one counting behaviour in the scene, then compares the exit code
// and the number of updates. The counters are static because Run's callback creates the component
// and the tests hold no pointer to it. SetUp restores the count and the quit frame, a test adjusts
// the options, and RunCounting starts the run.
struct FrameCounter final : Behaviour {
    static inline int frames = 0;
    static inline int quitAt = -1;
    static inline bool headless = false;
    void Update() override {
        ++frames;
        headless = Application::IsHeadless();
        // Quitting does not cut the current frame short: with quitAt 3, three updates are counted.
        // The default of -1 never matches, as frames is at least 1 here.
        if (frames == quitAt) Application::Quit();
    }
};

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameCounter::frames = 0;
        FrameCounter::quitAt = -1;
        dir = std::filesystem::temp_directory_path() / ("deadstop-run-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        options.headless = true;
        // This subfolder is not created here; the run has to make it.
        options.dataDir = (dir / "data").string();
    }
    void TearDown() override {
        // The request is application-wide and outlives the run that made it.
        Application::ClearQuitRequest();
        std::filesystem::remove_all(dir);
    }
    int RunCounting() {
        engine::RegisterSystems();
        return engine::Run(options, [] { GameObject::Create("Counter")->AddComponent<FrameCounter>(); });
    }
    std::filesystem::path dir;
    RunOptions options;
};

TEST_F(RunLoopTest, HeadlessRunsStopAtTheirLimit) {
    // A limit of -1 is off. Half a second gives 30 frames, so headless time advances 1/60 s a
    // frame; with both limits set the earlier one wins, as 0.1 s is 6 frames and comes before 10.
    const struct {
        long frames;
        double seconds;
        int expected;
    } cases[] = {{5, -1, 5}, {-1, 0.5, 30}, {0, -1, 0}, {10, 0.1, 6}};
    for (const auto& c : cases) {
        // The count is static and would otherwise add up over the runs.
        FrameCounter::frames = 0;
        options.frames = c.frames;
        options.seconds = c.seconds;
        EXPECT_EQ(RunCounting(), 0);
        EXPECT_EQ(FrameCounter::frames, c.expected) << c.frames << " frames, " << c.seconds << " s";
    }
    EXPECT_TRUE(FrameCounter::headless);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
}

TEST_F(RunLoopTest, AQuitRequestEndsTheRun) {
    FrameCounter::quitAt = 3;
    EXPECT_EQ(RunCounting(), 0);
    EXPECT_EQ(FrameCounter::frames, 3);
}

TEST_F(RunLoopTest, AnUnusableDataFolderIsAnError) {
    std::ofstream(dir / "file") << "not a folder";
    options.dataDir = (dir / "file").string();
    options.frames = 1;
    EXPECT_EQ(RunCounting(), 1);
    EXPECT_EQ(FrameCounter::frames, 0);
}

TEST_F(RunLoopTest, ARunIgnoresFileSizeSignalsAndClearsTemporariesOfEndedRuns) {
    // A child that exits at once supplies the id of an ended process. Waiting for it matters,
    // since until then it would linger as a zombie.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and buffered output copied from the parent.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::filesystem::path data = options.dataDir;
    std::filesystem::create_directories(data);
    // The name carries the writer's process id, here one that has ended.
    const auto stale = data / (".PlayerData.json.tmp-" + std::to_string(child) + "-3");
    std::ofstream(stale) << "half a save";
    options.frames = 1;
    EXPECT_EQ(RunCounting(), 0);
    EXPECT_FALSE(std::filesystem::exists(stale));
    struct sigaction action {};
    // With a null new action, sigaction only reads the current one. When SIGXFSZ is ignored, a
    // write past the file size limit fails with an error instead of killing the program.
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &action), 0);
    EXPECT_EQ(action.sa_handler, SIG_IGN);
}

}  // namespace
}  // namespace engine
