/*
 * Draws a small Dear ImGui window over the finished picture. The constructor creates the ImGui
 * context and starts its SDL and OpenGL backends; ready_ records whether both came up and decides
 * whether events are forwarded, frames drawn and backends shut down. ProcessEvent flips visible_,
 * and Draw builds and renders a complete ImGui frame in one call. In a web build the same methods
 * have empty bodies.
 */
#include "engine/platform/DevOverlay.h"

#ifdef __EMSCRIPTEN__

namespace engine {

// The web page is never given an overlay; these only satisfy the platform's references.
DevOverlay::DevOverlay(SDL_Window*, void*, bool) {}
DevOverlay::~DevOverlay() = default;
void DevOverlay::ProcessEvent(const SDL_Event&) {}
void DevOverlay::Draw(float, const RenderStats&, int) {}

}  // namespace engine

#else

#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "engine/core/Debug.h"
#include "engine/render/RenderStats.h"

namespace engine {

DevOverlay::DevOverlay(SDL_Window* window, void* glContext, bool gles) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the game
    ImGui::StyleColorsDark();
    // The version line must suit the context: GLSL ES 3.00 for OpenGL ES, GLSL 3.30 for desktop GL
    // 3.3 core.
    ready_ = ImGui_ImplSDL2_InitForOpenGL(window, glContext) &&
             ImGui_ImplOpenGL3_Init(gles ? "#version 300 es" : "#version 330");
    if (!ready_) Debug::LogWarning("DevOverlay: Dear ImGui could not start; the overlay is off");
}

DevOverlay::~DevOverlay() {
    if (ready_) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
    }
    // Comes after the backend shutdowns, which still need the context, and runs even if the
    // backends never started.
    ImGui::DestroyContext();
}

void DevOverlay::ProcessEvent(const SDL_Event& event) {
    // Skipping repeats makes a held key toggle once instead of flickering.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == kToggleKey && !event.key.repeat)
        visible_ = !visible_;
    if (ready_) ImGui_ImplSDL2_ProcessEvent(&event);
}

void DevOverlay::Draw(float frameMilliseconds, const RenderStats& stats, int objectCount) {
    if (!visible_ || !ready_) return;
    // Both backends go before ImGui::NewFrame, which reads the display size and timing they
    // supply.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
    ImGui::Begin("Developer", nullptr,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
    // A 20 ms frame shows 50 fps (1000 / 20); a time of zero shows 0 instead of dividing by it.
    ImGui::Text("frame %.2f ms (%.0f fps)", frameMilliseconds,
                frameMilliseconds > 0 ? 1000.0f / frameMilliseconds : 0.0f);
    ImGui::Text("draw calls %d (meshes %d, effects %d, ui %d, post %d)", stats.drawCalls, stats.meshBatches,
                stats.dynamicBatches, stats.uiBatches, stats.postPasses);
    ImGui::Text("renderers %d, particles %d, triangles %d", stats.renderersDrawn, stats.particlesDrawn,
                stats.triangles);
    ImGui::Text("objects %d", objectCount);
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine

#endif
