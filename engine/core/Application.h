#pragma once
// The running program: its data folder, quit and open-URL requests, internet reachability (a setting
// here: there is no radio to ask) and the platform it runs on.

#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

class Application {
public:
    // The persistent data folder (set at start-up from --data-dir or the default; see engine/io DataFolder).
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);

    static void Quit();
    static bool IsQuitRequested();
    static void ClearQuitRequest();

    // Recorded; the windowed platform also hands it to the desktop's opener (see SetUrlOpener).
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& OpenedURLs();
    using UrlOpener = void (*)(const std::string& url);
    static void SetUrlOpener(UrlOpener opener);

    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability r);
    static bool IsInternetReachable() { return InternetReachability() != NetworkReachability::NotReachable; }

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform p);
    static bool IsHeadless();
    static void SetHeadless(bool headless);

    // Back to the defaults (tests).
    static void Reset();
};

// Screen size and power settings.
class Screen {
public:
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    static int Width();
    static int Height();
    static void SetSize(int width, int height);  // set by the platform on resize
    static int TargetFrameRate();                // -1: the platform default
    static void SetTargetFrameRate(int fps);
    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);
    static void Reset();
};

// Device vibration: one short pulse per call. Counted; the windowed platform rumbles where it can.
class Handheld {
public:
    static void Vibrate();
    static int VibrationCount();
    using Vibrator = void (*)();
    static void SetVibrator(Vibrator vibrator);
    static void Reset();
};

}  // namespace engine
