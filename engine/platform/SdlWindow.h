#pragma once
// The windowed platform's window: an SDL window with an OpenGL 3.3 core context (GLES 3.0 on Android),
// vsync when asked, resizable and high-DPI aware. With SDL_VIDEODRIVER=offscreen it renders with no
// display at all (EGL), which is how tests and screenshot runs work without an X server.

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
    std::string title = "Dead Stop";
    int width = 1280;
    int height = 720;
    bool hidden = false;  // no window on the desktop (offscreen pictures)
    bool vsync = true;
    // Forces SDL's offscreen video driver (no display needed) unless SDL_VIDEODRIVER names another.
    bool offscreen = false;
    // An OpenGL ES 3.0 context instead of GL 3.3 core (always on Android): the phone's renderer path.
    bool gles = false;
};

class SdlWindow {
public:
    // The running video driver's name ("x11", "wayland", "offscreen", "dummy"); empty before the video
    // system starts. The last two mean there is no display to show a window on.
    static std::string VideoDriver();

    // Opens the window and makes its GL context current; null, with the reason on the console, when SDL or
    // the context can't be set up.
    static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void Swap();
    // Asks for vsync (true) or none; false when the driver refuses.
    bool SetVsync(bool on);
    void Size(int& width, int& height) const;          // points
    void DrawableSize(int& width, int& height) const;  // pixels
    bool IsGles() const { return gles_; }
    SDL_Window* Handle() const { return window_; }
    void* Context() const { return context_; }

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool ownsVideo_ = false;
};

}  // namespace engine
