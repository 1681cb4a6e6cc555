#pragma once
// What every executable shares: the common command-line flags and the frame loop around the engine.
// Headless runs step exact 1/60 s frames with no window and no sound device; windowed runs open the
// SDL window and render every frame.
//
//   engine::RunOptions options;
//   CLI::App cli{"my game"};
//   engine::AddCommonOptions(cli, options);
//   CLI11_PARSE(cli, argc, argv);
//   return engine::Run(options, [] { /* build list, first scene */ });

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace engine {

struct RunOptions {
    std::string title = "Dead Stop";
    bool headless = false;
    long frames = -1;     // stop after this many frames (-1: no limit)
    double seconds = -1;  // stop after this many seconds (-1: no limit)
    std::optional<uint64_t> seed;
    std::string dataDir;      // persistent data folder override
    std::string screenshot;   // write the last frame here as PNG
    std::string inputScript;  // timed input to replay
    bool autoplay = false;
    int width = 1280;
    int height = 720;
};

// --headless, --frames, --seconds, --seed, --data-dir, --screenshot, --input-script and, when
// withAutoplay, --autoplay.
void AddCommonOptions(CLI::App& cli, RunOptions& options, bool withAutoplay = true);

// Initialises the engine and the platform, resolves the data folder, calls setup (build the scene list and
// load the first scene there), runs frames until a quit request or the frame/second limit, writes the
// screenshot, shuts down. Returns the process exit code.
int Run(const RunOptions& options, const std::function<void()>& setup);

}  // namespace engine
