/*
 * Owns an SDL window and its OpenGL context from start to finish. Open sets the hints, starts
 * SDL's event and video subsystems, chooses the GL version, creates the window and then the
 * context, and returns null when one of these steps fails. The destructor releases the context,
 * the window and the video system in reverse order. The remaining methods pass straight to SDL and
 * need a window that Open returned.
 */
#include "engine/platform/SdlWindow.h"

#include <SDL2/SDL.h>

#include "engine/core/Debug.h"

namespace engine {

std::string SdlWindow::VideoDriver() {
    // SDL returns null while no video driver is running, and a std::string must not be built from
    // null.
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "";
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowSettings& s) {
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    // Finger and mouse events stay apart: the platform makes pointer -1 from the mouse itself.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Debug::LogError(std::string("Can't start SDL: ") + SDL_GetError());
        return nullptr;
    }
    // A hint, so SDL_VIDEODRIVER in the environment still wins.
    if (s.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogError(std::string("Can't start the video system: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        return nullptr;
    }
    // Set only once video has started, so the destructor does not quit a subsystem this window
    // never began.
    w->ownsVideo_ = true;
    // The driver is chosen by now; clearing the hint keeps the offscreen choice from reaching a
    // later window.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    w->gles_ = true;  // a browser's WebGL 2 is OpenGL ES 3.0
#else
    w->gles_ = s.gles;
#endif
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        w->gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, w->gles_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                  s.height, flags);
    // From here a failed step just returns: destroying w releases what has been created so far.
    if (!w->window_) {
        Debug::LogError(std::string("Can't open the window: ") + SDL_GetError());
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        Debug::LogError(std::string(w->gles_ ? "Can't create the OpenGL ES 3.0 context: "
                                             : "Can't create the OpenGL 3.3 context: ") +
                        SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, static_cast<SDL_GLContext>(w->context_));
    // The result is ignored, so a driver that refuses the vsync setting does not stop the window
    // from opening.
    w->SetVsync(s.vsync);
    // SDL sends SDL_TEXTINPUT events, the source of typed text, only while text input is on.
    SDL_StartTextInput();
    return w;
}

SdlWindow::~SdlWindow() {
    // The context goes first, while the window it was made for still exists.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlWindow::Swap() {
    SDL_GL_SwapWindow(window_);
}

bool SdlWindow::SetVsync(bool on) {
    return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0;
}

void SdlWindow::Size(int& width, int& height) const {
    SDL_GetWindowSize(window_, &width, &height);
}

void SdlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

}  // namespace engine
