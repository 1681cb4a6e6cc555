#pragma once
// The interface's part of the frame. At the start of each frame it lays out every canvas (rectangles,
// layout groups, canvas-group alpha and flags, the drawing order) and routes the pointer changes posted
// since the last frame (EventSystem); in the tween phase it advances the graphics' colour cross-fades; at
// render time it lays out again (so changes made during the frame show), builds the draw list and hands it
// to the installed renderer, if any. Everything but the drawing works headless.
//
// Registered with the engine when the program starts (so that no first use in the middle of a frame changes
// the engine's list of systems); it forgets everything when the engine shuts down.

#include <vector>

#include "engine/core/SystemOrder.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class UiRenderer;

class UiSystem final : public EngineSystem {
public:
    // After the input system (which posts pointer changes) and before everything else in the frame.
    static constexpr int kOrder = SystemOrder::kUi;

    static UiSystem& Get();
    // Joins the frame (once; see engine/core/SystemOrder.h). Get() alone does not.
    static void Register();

    int Order() const override { return kOrder; }
    void BeginFrame() override;
    void Advance(float deltaTime) override;
    void Render() override;
    void Shutdown() override;

    EventSystem& Events() { return events_; }

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddFade(Graphic& graphic);

    // Lays out every active root canvas.
    void LayoutAll();
    // Hit graphics under a screen point, topmost first; with firstOnly, at most one.
    void Raycast(const Vector2& screen, std::vector<RaycastResult>& out, bool firstOnly) const;
    // Fills `list` with what every canvas draws, in drawing order (uses the last layout).
    void BuildDrawList(UiDrawList& list) const;

    // The renderer the draw list goes to at render time. Without one, the list goes to the renderer's 2D
    // layer (UiBatchRenderer) whenever a graphics device is attached, and nowhere headless.
    void SetRenderer(UiRenderer* renderer) { renderer_ = renderer; }
    UiRenderer* Renderer() const { return renderer_; }

    // Root canvases in drawing order, as of the last layout.
    int CanvasCount() const { return passCount_; }
    Canvas* CanvasAt(int index) const;

private:
    UiSystem() = default;
    struct GroupState {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    struct CanvasPass {
        Ref<Canvas> canvas;
        std::vector<Ref<RectTransform>> drawn;  // nodes with a graphic, in drawing order
    };
    void LayoutCanvas(Canvas& canvas, CanvasPass& pass);
    void Visit(RectTransform& rt, GroupState state, CanvasPass& pass);

    EventSystem events_;
    std::vector<Ref<Canvas>> canvases_;
    uint64_t canvasSequence_ = 0;
    std::vector<CanvasPass> passes_;
    int passCount_ = 0;
    std::vector<Ref<Graphic>> fades_;
    UiRenderer* renderer_ = nullptr;
    UiDrawList drawList_;
};

}  // namespace engine
