// The game's entry point: reads the command line, builds the scene list and runs the frame loop.

#include <CLI/CLI.hpp>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"

int main(int argc, char** argv) {
    CLI::App app{"Dead Stop: a touch first-person zombie shooter"};
    bool headless = false;
    long frames = -1;
    double seconds = -1;
    uint64_t seed = 0;
    bool haveSeed = false;
    std::string dataDir, screenshot, inputScript;
    bool autoplay = false;
    app.add_flag("--headless", headless, "Run with no window and no sound device");
    app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seconds", seconds, "Stop after this many seconds")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", seed, "Seed of the random generator")->each([&](const std::string&) { haveSeed = true; });
    app.add_option("--data-dir", dataDir, "Folder for saved data (default: $XDG_DATA_HOME/deadstop)");
    app.add_option("--screenshot", screenshot, "Write the last frame as PNG");
    app.add_flag("--autoplay", autoplay, "A built-in player plays the levels");
    app.add_option("--input-script", inputScript, "Replay timed input from a JSON file");
    CLI11_PARSE(app, argc, argv);

    if (haveSeed) engine::Random::InitState(seed);
    engine::Application::SetHeadless(true);
    engine::Engine::Initialize();
    engine::SceneManager::SetBuildList({{"Start", nullptr}});
    engine::SceneManager::LoadSceneImmediate(0);

    const float dt = 1.0f / 60.0f;
    long frame = 0;
    while (!engine::Application::IsQuitRequested()) {
        if (frames >= 0 && frame >= frames) break;
        if (seconds >= 0 && frame * dt >= seconds) break;
        engine::Engine::Step(dt);
        ++frame;
        if (frames < 0 && seconds < 0 && headless && frame >= 600) break;
    }
    engine::Engine::Shutdown();
    return 0;
}
