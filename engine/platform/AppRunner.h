#pragma once
// What every executable shares: the common command-line flags and the frame loop around the engine.
// Headless runs step exact 1/60 s frames with no window, no GL context and no sound device. Windowed runs
// open the SDL window (OpenGL 3.3), run on the real clock, render every frame and keep
// Screen::TargetFrameRate() by waiting (the default -1 follows the display's vsync); without a usable
// window they fall back to headless. --screenshot FILE writes the last frame as PNG in both: a headless
// run draws just that frame offscreen (SDL's offscreen driver, no display needed). A screenshot that could
// not be written makes the exit code 1.
//
//   engine::RunOptions options;
//   CLI::App cli{"my game"};
//   engine::AddCommonOptions(cli, options);
//   if (const int code = engine::ParseCommandLine(cli, argc, argv); code >= 0) return code;
//   return engine::Run(options, [] { /* build list, first scene */ });

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace engine {

struct RunOptions {
    std::string title = "Dead Stop";
    bool headless = false;
    long frames = -1;     // stop after this many frames (-1: no limit)
    double seconds = -1;  // stop after this many seconds (-1: no limit)
    std::optional<uint64_t> seed;
    std::string dataDir;                      // persistent data folder override
    std::string dataFolderName = "deadstop";  // the default data folder's name under the user's data home
    std::string screenshot;                   // write the last frame here as PNG
    std::string inputScript;                  // timed input to replay
    std::string recordInput;                  // record the run's input here, as a script inputScript replays
    bool autoplay = false;
    bool gles = false;  // render through OpenGL ES 3.0 (windows and offscreen pictures)
    int width = 1280;
    int height = 720;
};

// --headless, --frames, --seconds, --seed, --data-dir, --screenshot, --input-script, --record-input and, when
// withAutoplay, --autoplay. Values are checked as they are read: --frames and --seed take plain decimal
// whole numbers (0 to 10^9, 0 to 2^64-1), --seconds a finite number from 0 to 604800 (a week),
// --data-dir a non-empty name, --screenshot a name ending in .png, --input-script a playable script.
void AddCommonOptions(CLI::App& cli, RunOptions& options, bool withAutoplay = true);

// An option of the app's own that takes a plain decimal whole number from min to max, read like the
// common ones ("010" is not octal; "-2" and "x" are refused with the range: "--level: expected a whole
// number from 2 to 7; got '9'"). min must be 0 or more.
CLI::Option* AddWholeNumberOption(CLI::App& cli, const std::string& name, int& value, int min, int max,
                                  const std::string& help);

// Parses the command line. -1 to go on; else the exit code: 0 after --help, 2 after a usage error, which
// is printed as one line naming the flag and what it accepts ("--frames: expected a whole number ...").
int ParseCommandLine(CLI::App& cli, int argc, const char* const* argv);

// Initialises the engine and the platform, resolves the data folder, calls setup (build the scene list and
// load the first scene there), runs frames until a quit request or the frame/second limit, writes the
// screenshot, shuts down. Returns the process exit code: 0, or 1 when the data folder is unusable, the
// screenshot could not be written or the input recording (--record-input) could not be written.
int Run(const RunOptions& options, const std::function<void()>& setup);

// Waits until every save queued with engine/io FileWriter is on the disk, logging each failure as
// "Could not save <file>: <reason>". False when one failed. Run calls it at each scene change, when the
// window loses the focus or the program goes to the background, and at the end.
bool FlushSaves();

}  // namespace engine
