#include "engine/platform/AppRunner.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"

#include <CLI/CLI.hpp>

#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileWriter.h"
#include "engine/io/SafeFile.h"
#include "engine/math/Random.h"
#include "engine/math/StdCompat.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/SdlWindow.h"
#include "engine/platform/WindowedPlatform.h"

namespace engine {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

double Seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void Sleep(double seconds) {
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// A run in a window, one frame at a time: real time (or exact 1/60 s frames when `fixedFrames`), the
// last frame captured before it is shown.
struct WindowedRun {
    const RunOptions& o;
    WindowedPlatform& platform;
    bool fixedFrames = false;
    double start = Seconds();
    double frameStart = start;
    long frame = 0;
    bool shotOk = true;  // false when a requested screenshot could not be written

    bool Done() const { return Application::IsQuitRequested() || (o.frames >= 0 && frame >= o.frames); }

    // Runs one frame and shows it; true when it was the last.
    bool Step() {
        const double before = Seconds();
        if (fixedFrames)
            Engine::Step(kHeadlessFrame);
        else
            Engine::RunFrame();
        ++frame;
        const double elapsed = fixedFrames ? static_cast<double>(frame) * kHeadlessFrame : Seconds() - start;
        const bool last = Application::IsQuitRequested() || (o.frames >= 0 && frame >= o.frames) ||
                          (o.seconds >= 0 && elapsed >= o.seconds - (fixedFrames ? 1e-9 : 0.0));
        if (last && !o.screenshot.empty()) shotOk = platform.Capture(o.screenshot);
        platform.Present(static_cast<float>((before - frameStart) * 1000.0));
        frameStart = before;
        return last;
    }
};

// The windowed loop, paced to the target frame rate. Returns false when a requested screenshot could not
// be written.
bool RunWindowed(const RunOptions& o, WindowedPlatform& platform) {
    FramePacer pacer;
    int appliedTarget = INT_MIN;
    WindowedRun run{o, platform};
    while (!run.Done()) {
        // A set target rate is kept by waiting; the platform default (-1) follows the display's vsync, or
        // 60 frames a second where there is no vsync to follow.
        if (const int target = Screen::TargetFrameRate(); target != appliedTarget) {
            appliedTarget = target;
            const bool vsync = platform.Window().SetVsync(target <= 0);
            pacer.SetTargetFrameRate(target > 0 ? target : (vsync ? 0 : 60));
        }
        Sleep(pacer.Wait(Seconds()));
        if (run.Step()) break;
    }
    return run.shotOk;
}

// What is left after the last frame: the input recording, the engine, the saves, the window.
struct RunEnd {
    RunOptions o;
    std::unique_ptr<WindowedPlatform> platform;
    EventToken sceneChange;
    bool recorded = true;

    int Finish(bool ok) {
        if (!o.recordInput.empty()) ok = InputRecorder::Stop() && recorded && ok;
        SceneManager::sceneUnloaded.Unsubscribe(sceneChange);
        Engine::Shutdown();  // quit handlers may still save
        FlushSaves();
        platform.reset();
        return ok ? 0 : 1;
    }
};

#ifdef __EMSCRIPTEN__
// In a web page the browser owns the loop: it calls back once per frame, on the display's refresh; when
// the page asks for fixed frames (a test does: a page without a display gets few refreshes) on a 1/60 s
// timer, each frame then exactly 1/60 s of game time, as headless. Run never returns and its stack frame
// is not kept, so the run's state lives on the heap for the rest of the page's life. After the last
// frame the run is finished as a native one and the page is told the exit code (Module.gameEnded).
struct BrowserRun {
    RunEnd end;
    WindowedRun run{end.o, *end.platform};
};

bool PageWantsFixedFrames() {
    return EM_ASM_INT({ return Module.fixedFrames ? 1 : 0; }) != 0;
}

// The page learns how the run ended (Module.gameEnded), for a test to read what the run left.
void TellPage(int code) {
    EM_ASM(
        {
            if (Module.gameEnded) Module.gameEnded($0);
        },
        code);
}

[[noreturn]] void RunInBrowser(RunEnd end, bool fixedFrames) {
    auto* state = new BrowserRun{std::move(end)};
    state->run.fixedFrames = fixedFrames;
    emscripten_set_main_loop_arg(
        [](void* arg) {
            BrowserRun& s = *static_cast<BrowserRun*>(arg);
            if (!s.run.Done() && !s.run.Step()) return;
            emscripten_cancel_main_loop();
            TellPage(s.end.Finish(s.run.shotOk));
        },
        state, fixedFrames ? 60 : 0, 1);
    __builtin_unreachable();
}
#endif

// The headless loop: exact 1/60 s frames. A requested picture is drawn offscreen for the last frame only
// (the run itself stays without a GL context); a run ended by a quit request gets one zero-length frame
// drawn for it.
bool RunHeadless(const RunOptions& o) {
    std::unique_ptr<WindowedPlatform> offscreen;
    auto attachOffscreen = [&] {
        offscreen = WindowedPlatform::CreateOffscreen(o.width, o.height, o.gles);
        if (offscreen) offscreen->Attach();
    };
    long frame = 0;
    bool drawn = false;
    while (!Application::IsQuitRequested()) {
        if (o.frames >= 0 && frame >= o.frames) break;
        if (o.seconds >= 0 && static_cast<double>(frame) * kHeadlessFrame >= o.seconds - 1e-9) break;
        const bool last =
            (o.frames >= 0 && frame + 1 >= o.frames) ||
            (o.seconds >= 0 && static_cast<double>(frame + 1) * kHeadlessFrame >= o.seconds - 1e-9);
        if (last && !o.screenshot.empty()) attachOffscreen();
        Engine::Step(kHeadlessFrame);
        drawn = last;
        ++frame;
    }
    if (o.screenshot.empty()) return true;
    if (!drawn) {
        attachOffscreen();
        if (offscreen) Engine::Step(0.0f);
    }
    if (!offscreen) {
        Debug::LogError("Screenshot: no offscreen renderer for " + o.screenshot + "; nothing written");
        return false;
    }
    return offscreen->Capture(o.screenshot);
}

}  // namespace

namespace {

constexpr long kMaxFrames = 1000000000;
constexpr double kMaxSeconds = 604800;  // a week

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

// Plain decimal digits only: "010" is not read as octal, "-5" or "1e3" are not whole numbers here.
std::optional<uint64_t> WholeNumber(const std::string& text, uint64_t max) {
    if (text.empty() || text.size() > 20 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    if (text.size() > 1 && text.front() == '0') return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (value > (max - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

CLI::Validator WholeNumberCheck(uint64_t max) {
    return CLI::Validator(
        [max](std::string& text) -> std::string {
            if (WholeNumber(text, max)) return {};
            return "expected a whole number from 0 to " + std::to_string(max) +
                   ", in decimal digits without leading zeros; got " + Quoted(text);
        },
        "N");
}

std::optional<double> SecondsOption(const std::string& text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 || value > kMaxSeconds) {
        return std::nullopt;
    }
    return value;
}

bool EndsWithPng(const std::string& name) {
    if (name.size() < 5) return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".png";
}

}  // namespace

void AddCommonOptions(CLI::App& cli, RunOptions& o, bool withAutoplay) {
    cli.add_flag("--headless", o.headless, "Run with no window and no sound device");
    cli.add_option_function<std::string>(
           "--frames",
           [&o](const std::string& text) { o.frames = static_cast<long>(*WholeNumber(text, kMaxFrames)); },
           "Stop after this many frames")
        ->check(WholeNumberCheck(kMaxFrames));
    cli.add_option_function<std::string>(
           "--seconds", [&o](const std::string& text) { o.seconds = *SecondsOption(text); },
           "Stop after this many seconds (at most a week)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                if (SecondsOption(text)) return {};
                return "expected a number of seconds from 0 to 604800 (a week); got " + Quoted(text);
            },
            "S"));
    cli.add_option_function<std::string>(
           "--seed", [&o](const std::string& text) { o.seed = *WholeNumber(text, UINT64_MAX); },
           "Seed of the random generator")
        ->check(WholeNumberCheck(UINT64_MAX));
    cli.add_option("--data-dir", o.dataDir,
                   "Folder for saved data (default: $XDG_DATA_HOME/" + o.dataFolderName + ")")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return text.empty() ? "expected the name of a folder; got an empty text" : "";
            },
            "DIR"));
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as PNG")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return EndsWithPng(text)
                           ? ""
                           : "expected a file name ending in .png (pictures are written as PNG); got " +
                                 Quoted(text);
            },
            "FILE.png"));
    // Read and checked here, so a script that cannot be played is a usage error before anything runs.
    cli.add_option("--input-script", o.inputScript, "Replay timed input from a JSON file")
        ->check(CLI::Validator(
            [](std::string& file) -> std::string {
                std::vector<ScriptedInput> events;
                std::string error;
                std::vector<std::string> warnings;
                if (InputScript::Load(file, events, error, warnings)) return {};
                return error.starts_with("could not") ? error : file + ": " + error;
            },
            "FILE"));
    cli.add_option("--record-input", o.recordInput,
                   "Record touches, keys and mouse moves into FILE, as a script --input-script replays")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return text.empty() ? "expected a file name; got an empty text" : "";
            },
            "FILE"));
    if (withAutoplay) cli.add_flag("--autoplay", o.autoplay, "A built-in player plays the levels");
}

CLI::Option* AddWholeNumberOption(CLI::App& cli, const std::string& name, int& value, int min, int max,
                                  const std::string& help) {
    const uint64_t low = static_cast<uint64_t>(std::max(min, 0)),
                   high = static_cast<uint64_t>(std::max(max, 0));
    return cli
        .add_option_function<std::string>(
            name,
            [&value, high](const std::string& text) { value = static_cast<int>(*WholeNumber(text, high)); },
            help)
        ->check(CLI::Validator(
            [low, high](std::string& text) -> std::string {
                const std::optional<uint64_t> n = WholeNumber(text, UINT64_MAX);
                if (n && *n >= low && *n <= high) return {};
                return "expected a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                       "; got " + Quoted(text);
            },
            "N"));
}

int ParseCommandLine(CLI::App& cli, int argc, const char* const* argv) {
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    return -1;
}

bool FlushSaves() {
    const std::vector<std::string> errors = FileWriter::Flush();
    for (const std::string& error : errors) Debug::LogError("Could not save " + error);
    return errors.empty();
}

int Run(const RunOptions& o, const std::function<void()>& setup) {
    // Past a file-size limit (ulimit -f) the write then fails with an error, as on a full disk, and the
    // old file stays, instead of the system ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    if (o.seed) Random::InitState(*o.seed);
    std::filesystem::path dataPath = DataFolder::Resolve(o.dataDir, o.dataFolderName);
    DataFolder::SetPath(dataPath);
    if (auto error = DataFolder::Ensure(); !error.empty()) {
        Debug::LogError("Can't use the data folder " + dataPath.string() + ": " + error);
        return 1;
    }
    Application::SetPersistentDataPath(dataPath.string());
    if (const int removed = SafeFile::RemoveStaleTemporaries(dataPath); removed > 0) {
        Debug::Log("Removed " + std::to_string(removed) + " temporary file(s) of interrupted saves from " +
                   dataPath.string());
    }

    std::unique_ptr<WindowedPlatform> platform;
    if (!o.headless) {
        WindowSettings settings;
        settings.title = o.title;
        settings.width = o.width;
        settings.height = o.height;
        settings.gles = o.gles;
        platform = WindowedPlatform::Create(settings);
        if (!platform) Debug::LogWarning("No window: running headless");
        // SDL falls back to a driver that shows nothing: an invisible window forever helps nobody.
        const std::string driver = platform ? SdlWindow::VideoDriver() : "";
        if ((driver == "offscreen" || driver == "dummy") && o.screenshot.empty()) {
            Debug::LogWarning("No display found (video driver \"" + driver +
                              "\"): running headless. Pass --headless to ask for that, or --screenshot "
                              "FILE.png to render pictures without a display.");
            platform.reset();
        }
    }
    Application::SetHeadless(!platform);
    static SystemClock realClock;
#ifdef __EMSCRIPTEN__
    const bool fixedFrames = platform && PageWantsFixedFrames();
#else
    const bool fixedFrames = false;
#endif
    Engine::Initialize(platform && !fixedFrames ? &realClock : nullptr);
    if (platform)
        platform->Attach();
    else
        Screen::SetSize(o.width, o.height);
    if (platform) AudioSystem::Get().OpenSdlDevice();  // headless runs keep the null device
    // Saves are written in the background; a scene change is a moment to have them all on the disk.
    EventToken sceneChange = SceneManager::sceneUnloaded.Subscribe([](Scene&) { FlushSaves(); });
    if (setup) setup();
    if (!o.inputScript.empty() && !InputScriptPlayer::Play(o.inputScript))
        Debug::LogError("The input script " + o.inputScript + " could not be played.");
    // From the same frame as the script, so a recording of a replay numbers its frames alike.
    bool recorded = true;
    if (std::string error; !o.recordInput.empty() && !InputRecorder::Start(o.recordInput, error)) {
        Debug::LogError("Can't record the input into " + o.recordInput + ": " + error);
        recorded = false;
    }

    RunEnd end{o, std::move(platform), sceneChange, recorded};
#ifdef __EMSCRIPTEN__
    if (end.platform) RunInBrowser(std::move(end), fixedFrames);
#endif
    const bool ok = end.platform ? RunWindowed(o, *end.platform) : RunHeadless(o);
#ifdef __EMSCRIPTEN__
    // A headless page (?headless) runs the whole game in this one call: it simulates without drawing.
    const int code = end.Finish(ok);
    TellPage(code);
    return code;
#else
    return end.Finish(ok);
#endif
}

}  // namespace engine
