#include "engine/platform/AppRunner.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/InputScriptPlayer.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <climits>
#include <csignal>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileWriter.h"
#include "engine/io/SafeFile.h"
#include "engine/math/Random.h"
#include "engine/platform/FramePacer.h"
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

// The windowed loop: real time, paced to the target frame rate; the last frame is captured before it is
// shown. Returns false when a requested screenshot could not be written.
bool RunWindowed(const RunOptions& o, WindowedPlatform& platform) {
    FramePacer pacer;
    int appliedTarget = INT_MIN;
    const double start = Seconds();
    double frameStart = start;
    bool shotOk = true;
    for (long frame = 0;;) {
        if (Application::IsQuitRequested() || (o.frames >= 0 && frame >= o.frames)) break;
        // A set target rate is kept by waiting; the platform default (-1) follows the display's vsync, or
        // 60 frames a second where there is no vsync to follow.
        if (const int target = Screen::TargetFrameRate(); target != appliedTarget) {
            appliedTarget = target;
            const bool vsync = platform.Window().SetVsync(target <= 0);
            pacer.SetTargetFrameRate(target > 0 ? target : (vsync ? 0 : 60));
        }
        Sleep(pacer.Wait(Seconds()));

        const double before = Seconds();
        Engine::RunFrame();
        ++frame;
        const bool last = Application::IsQuitRequested() || (o.frames >= 0 && frame >= o.frames) ||
                          (o.seconds >= 0 && Seconds() - start >= o.seconds);
        if (last && !o.screenshot.empty()) shotOk = platform.Capture(o.screenshot);
        platform.Present(static_cast<float>((before - frameStart) * 1000.0));
        frameStart = before;
        if (last) break;
    }
    return shotOk;
}

// The headless loop: exact 1/60 s frames. A requested picture is drawn offscreen for the last frame only
// (the run itself stays without a GL context); a run ended by a quit request gets one zero-length frame
// drawn for it.
bool RunHeadless(const RunOptions& o) {
    std::unique_ptr<WindowedPlatform> offscreen;
    auto attachOffscreen = [&] {
        offscreen = WindowedPlatform::CreateOffscreen(o.width, o.height);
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

void AddCommonOptions(CLI::App& cli, RunOptions& o, bool withAutoplay) {
    cli.add_flag("--headless", o.headless, "Run with no window and no sound device");
    cli.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "Stop after this many seconds")->check(CLI::NonNegativeNumber);
    cli.add_option_function<uint64_t>(
        "--seed", [&o](const uint64_t& s) { o.seed = s; }, "Seed of the random generator");
    cli.add_option("--data-dir", o.dataDir, "Folder for saved data (default: $XDG_DATA_HOME/deadstop)");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as PNG");
    cli.add_option("--input-script", o.inputScript, "Replay timed input from a JSON file")
        ->check(CLI::ExistingFile);
    if (withAutoplay) cli.add_flag("--autoplay", o.autoplay, "A built-in player plays the levels");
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
    std::filesystem::path dataPath = DataFolder::Resolve(o.dataDir);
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
        platform = WindowedPlatform::Create(settings);
        if (!platform) Debug::LogWarning("No window: running headless");
    }
    Application::SetHeadless(!platform);
    static SystemClock realClock;
    Engine::Initialize(platform ? &realClock : nullptr);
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

    const bool ok = platform ? RunWindowed(o, *platform) : RunHeadless(o);
    SceneManager::sceneUnloaded.Unsubscribe(sceneChange);
    Engine::Shutdown();  // quit handlers may still save
    FlushSaves();
    platform.reset();
    return ok ? 0 : 1;
}

}  // namespace engine
