#include "engine/platform/AppRunner.h"

#include <CLI/CLI.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/io/DataFolder.h"
#include "engine/math/Random.h"

namespace engine {

void AddCommonOptions(CLI::App& cli, RunOptions& o, bool withAutoplay) {
    cli.add_flag("--headless", o.headless, "Run with no window and no sound device");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds")->check(CLI::NonNegativeNumber);
    cli.add_option_function<uint64_t>("--seed", [&o](const uint64_t& s) { o.seed = s; }, "Seed of the random generator");
    cli.add_option("--data-dir", o.dataDir, "Folder for saved data (default: $XDG_DATA_HOME/deadstop)");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as PNG");
    cli.add_option("--input-script", o.inputScript, "Replay timed input from a JSON file")->check(CLI::ExistingFile);
    if (withAutoplay) cli.add_flag("--autoplay", o.autoplay, "A built-in player plays the levels");
}

int Run(const RunOptions& o, const std::function<void()>& setup) {
    if (o.seed) Random::InitState(*o.seed);
    std::filesystem::path dataPath = DataFolder::Resolve(o.dataDir);
    DataFolder::SetPath(dataPath);
    if (auto error = DataFolder::Ensure(); !error.empty()) {
        Debug::LogError("Can't use the data folder " + dataPath.string() + ": " + error);
        return 1;
    }
    Application::SetPersistentDataPath(dataPath.string());
    Application::SetHeadless(true);  // the windowed platform is not in yet
    if (!o.headless) Debug::LogWarning("no window yet: running headless");

    Engine::Initialize();
    if (setup) setup();

    const float dt = 1.0f / 60.0f;
    long frame = 0;
    while (!Application::IsQuitRequested()) {
        if (o.frames >= 0 && frame >= o.frames) break;
        if (o.seconds >= 0 && static_cast<double>(frame) * dt >= o.seconds - 1e-9) break;
        Engine::Step(dt);
        ++frame;
    }
    if (!o.screenshot.empty()) Debug::LogWarning("--screenshot needs the window; nothing written");
    Engine::Shutdown();
    return 0;
}

}  // namespace engine
