/*
 * Ties the SDL window, graphics device, input and developer overlay to the engine's frame. Create
 * or CreateOffscreen builds the parts, and Attach hands the device to the renderer and, for an
 * interactive window, joins the engine and installs the vibration and address handlers. Each
 * BeginFrame drains SDL's queue through the translator into PlatformEvents and InputBridge, and
 * Present draws the overlay and swaps. The destructor undoes the attachment before releasing the
 * parts.
 */
#include "engine/platform/WindowedPlatform.h"

#include <SDL2/SDL.h>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/DevOverlay.h"
#include "engine/platform/InputBridge.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

namespace engine {

namespace {

// File-wide because Rumble is installed as a plain function and has no object to keep it in. Null
// means no vibration, and Rumble then does nothing.
SDL_Haptic* g_haptic = nullptr;

void Rumble() {
    // Plays at 60% strength for 80 milliseconds.
    if (g_haptic) SDL_HapticRumblePlay(g_haptic, 0.6f, 80);
}

void OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        Debug::LogWarning(std::string("Can't open the address: ") + SDL_GetError());
}

void StartHaptics() {
    // Having no haptic device is not an error. The subsystem may stay started here, which is why
    // StopHaptics checks it separately from g_haptic.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0 || SDL_NumHaptics() < 1) return;
    g_haptic = SDL_HapticOpen(0);
    // A device that opens but can't play a simple rumble is closed again, so a non-null g_haptic
    // can always be used by Rumble.
    if (g_haptic && SDL_HapticRumbleInit(g_haptic) != 0) {
        SDL_HapticClose(g_haptic);
        g_haptic = nullptr;
    }
}

void StopHaptics() {
    if (g_haptic) SDL_HapticClose(g_haptic);
    g_haptic = nullptr;
    if (SDL_WasInit(SDL_INIT_HAPTIC)) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

}  // namespace

std::unique_ptr<WindowedPlatform> WindowedPlatform::Create(const WindowSettings& settings) {
    std::unique_ptr<WindowedPlatform> p(new WindowedPlatform());
    p->window_ = SdlWindow::Open(settings);
    if (!p->window_) return nullptr;
    p->device_ = GraphicsDevice::Create(p->window_->IsGles());
    if (!p->device_) return nullptr;
    p->interactive_ = !settings.hidden && !settings.offscreen;
#ifndef __EMSCRIPTEN__  // the web page has no developer overlay (DevOverlay.h)
    // Needs the window's GL context, so it is made after the window has opened.
    p->overlay_ =
        std::make_unique<DevOverlay>(p->window_->Handle(), p->window_->Context(), p->window_->IsGles());
#endif
    return p;
}

// Makes no overlay and leaves interactive_ at its default; Present then only swaps.
std::unique_ptr<WindowedPlatform> WindowedPlatform::CreateOffscreen(int width, int height, bool gles) {
    WindowSettings s;
    s.gles = gles;
    s.width = width;
    s.height = height;
    s.hidden = true;
    s.offscreen = true;
    s.vsync = false;
    std::unique_ptr<WindowedPlatform> p(new WindowedPlatform());
    p->window_ = SdlWindow::Open(s);
    if (!p->window_) return nullptr;
    p->device_ = GraphicsDevice::Create(p->window_->IsGles());
    if (!p->device_) return nullptr;
    return p;
}

WindowedPlatform::~WindowedPlatform() {
    if (attached_) {
        // The renderer is told to let go of the device before device_ is destroyed below.
        RenderSystem::Get().SetDevice(nullptr);
        Engine::RemoveSystem(this);
        if (interactive_) {
            Handheld::SetVibrator(nullptr);
            Application::SetUrlOpener(nullptr);
            StopHaptics();
        }
    }
    // The GL objects go while their context is still current.
    overlay_.reset();
    device_.reset();
    window_.reset();
}

// Calling it again does nothing. The screen size is set before the renderer gets the device, and a
// platform that is not interactive stops after those two steps.
void WindowedPlatform::Attach() {
    if (attached_) return;
    attached_ = true;
    UpdateScreenSize();
    RenderSystem::Get().SetDevice(device_.get());
    if (!interactive_) return;
    Engine::AddSystem(this);
    StartHaptics();
    Handheld::SetVibrator(&Rumble);
    Application::SetUrlOpener(&OpenUrl);
}

// The translator needs both sizes to convert positions; Screen gets the drawable one, in pixels.
void WindowedPlatform::UpdateScreenSize() {
    int w = 0, h = 0, dw = 0, dh = 0;
    window_->Size(w, h);
    window_->DrawableSize(dw, dh);
    translator_.SetWindowSize(w, h, dw, dh);
    Screen::SetSize(dw, dh);
}

void WindowedPlatform::BeginFrame() {
    PlatformEvents::BeginFrame();
    // Kept between frames so its storage is reused; it is cleared before each SDL event.
    static thread_local std::vector<PlatformEvent> translated;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (overlay_) overlay_->ProcessEvent(e);
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            // Done before the event is translated, so later events in the same poll are already
            // placed with the new size.
            UpdateScreenSize();
            PlatformEvent resized;
            resized.type = PlatformEventType::WindowResized;
            resized.size = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
            PlatformEvents::Push(resized);
        }
        translated.clear();
        translator_.Translate(e, translated);
        for (const PlatformEvent& ev : translated) {
            if (ev.type == PlatformEventType::Quit) Application::Quit();
            // A program in the background may be ended without a word: what it saved must be on the disk.
            if (ev.type == PlatformEventType::FocusLost || ev.type == PlatformEventType::EnteringBackground) {
                FlushSaves();
            }
            if (ev.type == PlatformEventType::EnteringBackground) PauseForBackground();
            if (ev.type == PlatformEventType::EnteredForeground) ResumeFromBackground();
            // The list gets every translated event, including those that Feed ignores.
            PlatformEvents::Push(ev);
            InputBridge::Feed(ev);
        }
    }
}

void WindowedPlatform::PauseForBackground() {
    // A second background event must not save the scale again: it would store the 0 set below, and
    // the game would stay frozen on return.
    if (pausedForBackground_) return;
    pausedForBackground_ = true;
    timeScaleBeforeBackground_ = Time::TimeScale();
    Time::SetTimeScale(0.0f);
}

void WindowedPlatform::ResumeFromBackground() {
    if (!pausedForBackground_) return;
    // With a scale of 0.5 before the pause, finding 0 here restores 0.5; finding 1 means someone
    // else set it, and 1 stays.
    pausedForBackground_ = false;
    // Someone who set another scale meanwhile (a menu, a scene load) has the last word.
    if (Time::TimeScale() == 0.0f) Time::SetTimeScale(timeScaleBeforeBackground_);
}

bool WindowedPlatform::Capture(const std::filesystem::path& path) const {
    if (!Screenshot::Capture(*device_, path)) return false;
    Debug::Log("Screenshot written to " + path.string());
    return true;
}

bool WindowedPlatform::OverlayVisible() const {
    return overlay_ && overlay_->Visible();
}

// The overlay is drawn before the swap so that it appears in the same picture as the frame it
// describes.
void WindowedPlatform::Present(float frameMilliseconds) {
    if (overlay_ && overlay_->Visible())
        overlay_->Draw(frameMilliseconds, RenderSystem::Get().Stats(),
                       static_cast<int>(detail::LiveObjects().size()));
    window_->Swap();
}

}  // namespace engine
