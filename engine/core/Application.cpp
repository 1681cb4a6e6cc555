/*
 * Keeps process-wide application, screen and vibration state in three function-local statics,
 * which the static methods read and write. Requests such as quitting, opening a URL or vibrating
 * are recorded here, and the last two are also passed to a callback if one is set. Each Reset
 * restores defaults but carries over what belongs to the process rather than to a run.
 */
#include "engine/core/Application.h"

#include "engine/core/Debug.h"

namespace engine {
namespace {

struct AppState {
    std::string dataPath;
    bool quitRequested = false;
    std::vector<std::string> openedUrls;
    Application::UrlOpener opener = nullptr;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
    bool headless = true;
};
// Built on the first call, so it can be used even while other files' statics are being
// initialised.
AppState& App() {
    static AppState s;
    return s;
}

struct ScreenState {
    int width = 1280;
    int height = 720;
    int targetFrameRate = -1;
    int sleepTimeout = Screen::SystemSetting;
};
ScreenState& Scr() {
    static ScreenState s;
    return s;
}

struct HandheldState {
    int count = 0;
    Handheld::Vibrator vibrator = nullptr;
};
HandheldState& Hand() {
    static HandheldState s;
    return s;
}

}  // namespace

const std::string& Application::PersistentDataPath() {
    return App().dataPath;
}
void Application::SetPersistentDataPath(std::string path) {
    App().dataPath = std::move(path);
}
// Only raises a flag, which stays up until ClearQuitRequest or Reset; whoever polls
// IsQuitRequested has to act on it.
void Application::Quit() {
    App().quitRequested = true;
}
bool Application::IsQuitRequested() {
    return App().quitRequested;
}
void Application::ClearQuitRequest() {
    App().quitRequested = false;
}

// The URL is recorded and logged before the opener runs, so OpenedURLs already includes it inside
// the callback, and also when no opener is set.
void Application::OpenURL(const std::string& url) {
    App().openedUrls.push_back(url);
    Debug::Log("Opening URL " + url);
    if (App().opener) App().opener(url);
}
// Refers to the live list: later OpenURL calls add to it and Reset empties it, so copy it to keep
// a snapshot.
const std::vector<std::string>& Application::OpenedURLs() {
    return App().openedUrls;
}
void Application::SetUrlOpener(UrlOpener opener) {
    App().opener = opener;
}

NetworkReachability Application::InternetReachability() {
    return App().reachability;
}
void Application::SetInternetReachability(NetworkReachability r) {
    App().reachability = r;
}
RuntimePlatform Application::Platform() {
    return App().platform;
}
void Application::SetPlatform(RuntimePlatform p) {
    App().platform = p;
}
bool Application::IsHeadless() {
    return App().headless;
}
void Application::SetHeadless(bool headless) {
    App().headless = headless;
}

void Application::Reset() {
    std::string path = App().dataPath;  // the data folder is chosen once per process
    // Saved with the path because the assignment below overwrites the whole state; platform,
    // reachability and the headless flag do return to their defaults.
    auto opener = App().opener;
    App() = AppState{};
    App().dataPath = std::move(path);
    App().opener = opener;
}

int Screen::Width() {
    return Scr().width;
}
int Screen::Height() {
    return Scr().height;
}
void Screen::SetSize(int width, int height) {
    Scr().width = width;
    Scr().height = height;
}
int Screen::TargetFrameRate() {
    return Scr().targetFrameRate;
}
void Screen::SetTargetFrameRate(int fps) {
    Scr().targetFrameRate = fps;
}
int Screen::SleepTimeout() {
    return Scr().sleepTimeout;
}
void Screen::SetSleepTimeout(int timeout) {
    Scr().sleepTimeout = timeout;
}
// The size survives, while the frame rate returns to -1 and the sleep timeout to the system
// setting.
void Screen::Reset() {
    int w = Scr().width, h = Scr().height;
    Scr() = ScreenState{};
    Scr().width = w;
    Scr().height = h;
}

void Handheld::Vibrate() {
    ++Hand().count;
    if (Hand().vibrator) Hand().vibrator();
}
int Handheld::VibrationCount() {
    return Hand().count;
}
void Handheld::SetVibrator(Vibrator vibrator) {
    Hand().vibrator = vibrator;
}
// Clears the count only; the vibrator stays installed.
void Handheld::Reset() {
    Hand().count = 0;
}

}  // namespace engine
