/*
 * Keeps the registered canvases and, on each layout, rebuilds one pass per active root canvas,
 * sorted back to front. Visiting a pass's tree writes the inherited group state and draw order
 * into each node and lists the nodes that have a graphic. Raycast reads those lists backwards and
 * BuildDrawList reads them forwards, so both depend on the last LayoutAll and agree on what is on
 * top. The lists hold Refs that are checked on use, because objects can go away between a layout
 * and its readers.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiBatchRenderer.h"
#include "engine/ui/UiRenderer.h"

namespace engine {

UiSystem& UiSystem::Get() {
    static UiSystem instance;
    return instance;
}

void UiSystem::Register() {
    Engine::AddSystem(&Get());
    RenderSystem::Register();  // draws what this system records at render time
}

void UiSystem::Shutdown() {
    events_.Clear();
    canvases_.clear();
    passes_.clear();
    passCount_ = 0;
    // Graphics can outlive the shutdown, so their flags are cleared along with the list that they
    // describe.
    for (auto& ref : fades_)
        if (Graphic* g = ref.Get()) g->fadeListed_ = false;
    fades_.clear();
    drawList_.Clear();
    renderer_ = nullptr;
    canvasSequence_ = 0;
}

void UiSystem::AddCanvas(Canvas& canvas) {
    // Adding a listed canvas again changes nothing, so it keeps its sequence number.
    for (auto& ref : canvases_)
        if (ref.Get() == &canvas) return;
    // A canvas that was removed and added again gets a higher number and so moves above others of
    // equal sorting order.
    canvas.enableSequence_ = ++canvasSequence_;
    canvases_.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return r.Get() == &canvas || !r; });
}

void UiSystem::AddFade(Graphic& graphic) {
    fades_.emplace_back(&graphic);
}

Canvas* UiSystem::CanvasAt(int index) const {
    // The check is against passCount_, not the vector's size, since slots past it are left over
    // from earlier layouts.
    return index >= 0 && index < passCount_ ? passes_[static_cast<size_t>(index)].canvas.Get() : nullptr;
}

void UiSystem::BeginFrame() {
    // Events are routed against fresh rectangles and draw order.
    LayoutAll();
    events_.Process();
}

void UiSystem::Advance(float deltaTime) {
    // Both the frame's delta and the unscaled one are handed over, so a fade can run on either
    // clock.
    const float real = Time::UnscaledDeltaTime();
    for (size_t i = 0; i < fades_.size();) {
        Graphic* g = fades_[i].Get();
        if (g && g->AdvanceFade(deltaTime, real)) {
            ++i;
            continue;
        }
        if (g) g->fadeListed_ = false;
        // Fills the gap with the last entry instead of shifting the rest. The index stays put so
        // that the moved entry is advanced in this same pass.
        fades_[i] = fades_.back();
        fades_.pop_back();
    }
}

void UiSystem::Render() {
    UiRenderer* renderer = renderer_;
    // An installed renderer wins. The batch renderer is first created here, so its font metrics
    // are in place before the layout below.
    if (!renderer && RenderSystem::Get().Device()) renderer = &UiBatchRenderer::Instance();
    if (!renderer) return;
    LayoutAll();
    BuildDrawList(drawList_);
    renderer->Draw(drawList_, Screen::Width(), Screen::Height());
}

void UiSystem::LayoutAll() {
    // Root canvases in drawing order: ascending sort order, then the order they were enabled.
    passCount_ = 0;
    // Drops destroyed canvases first, which lets the loop below dereference each one unchecked.
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    for (auto& ref : canvases_) {
        Canvas* c = ref.Get();
        if (!c->IsActiveAndEnabled() || !c->IsRootCanvas()) continue;
        // Slots are only added, not removed, so each keeps the storage of its drawn list between
        // frames.
        if (passes_.size() <= static_cast<size_t>(passCount_)) passes_.emplace_back();
        passes_[static_cast<size_t>(passCount_++)].canvas = c;
    }
    // Insertion sort: stable and, unlike std::stable_sort, needs no buffer (there are only a few canvases).
    const auto before = [](const CanvasPass& a, const CanvasPass& b) {
        const Canvas* x = a.canvas.Get();
        const Canvas* y = b.canvas.Get();
        if (x->sortingOrder != y->sortingOrder) return x->sortingOrder < y->sortingOrder;
        return x->enableSequence_ < y->enableSequence_;
    };
    for (int i = 1; i < passCount_; ++i)
        for (int k = i; k > 0 && before(passes_[static_cast<size_t>(k)], passes_[static_cast<size_t>(k - 1)]);
             --k)
            std::swap(passes_[static_cast<size_t>(k)], passes_[static_cast<size_t>(k - 1)]);
    for (int i = 0; i < passCount_; ++i) {
        CanvasPass& pass = passes_[static_cast<size_t>(i)];
        LayoutCanvas(*pass.canvas.Get(), pass);
    }
}

void UiSystem::LayoutCanvas(Canvas& canvas, CanvasPass& pass) {
    pass.drawn.clear();
    RectTransform* root = RectTransform::Of(canvas.GetGameObject());
    if (!root) return;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    const float f = canvas.ComputeScaleFactor(w, h);
    canvas.appliedScaleFactor_ = f;
    // The root is sized in canvas units: a 1920 by 1080 screen at factor 2 gives 960 by 540.
    root->ComputeAsRoot({w / f, h / f}, f);
    Visit(*root, GroupState{}, pass);
}

// Depth first, parent before children, since a child's rectangle is computed from its parent's.
// The state is passed by value, so a group affects its own subtree and not its siblings.
void UiSystem::Visit(RectTransform& rt, GroupState state, CanvasPass& pass) {
    rt.RefreshLinks();
    if (const CanvasGroup* g = rt.group_.Get(); g && g->IsActiveAndEnabled()) {
        if (g->ignoreParentGroups)
            state = GroupState{g->Alpha(), g->interactable, g->blocksRaycasts};
        else {
            // Nested groups multiply their alpha, so 0.5 inside 0.5 gives 0.25, while a flag
            // switched off by a parent stays off below it.
            state.alpha *= g->Alpha();
            state.interactable = state.interactable && g->interactable;
            state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
        }
    }
    rt.groupAlpha_ = state.alpha;
    rt.groupInteractable_ = state.interactable;
    rt.groupBlocksRaycasts_ = state.blocksRaycasts;
    rt.canvas_ = pass.canvas;
    // Stays -1 on nodes without a graphic; the others get their index in the pass's drawn list.
    rt.drawOrder_ = -1;
    if (rt.graphic_.Get()) {
        rt.drawOrder_ = static_cast<int>(pass.drawn.size());
        pass.drawn.emplace_back(&rt);
    }
    if (Selectable* s = rt.selectable_.Get()) s->SetGroupsAllowInteraction(state.interactable);
    // Must run before the loop below, so that what it sets on the children goes into their
    // rectangles in this pass.
    if (LayoutGroup* lg = rt.layoutGroup_.Get(); lg && lg->IsActiveAndEnabled()) lg->Arrange(rt);

    const auto& children = rt.GetTransform().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        const GameObject& go = children[i]->GetGameObject();
        // An inactive child cuts off its whole subtree, as does one without a RectTransform.
        if (!go.ActiveInHierarchy()) continue;
        RectTransform* child = RectTransform::Of(go);
        if (!child) continue;
        child->ComputeFrom(rt);
        Visit(*child, state, pass);
    }
}

void UiSystem::Raycast(const Vector2& screen, std::vector<RaycastResult>& out, bool firstOnly) const {
    out.clear();
    // Last canvas and last node first, the reverse of drawing, so the topmost hit comes first.
    for (int c = passCount_ - 1; c >= 0; --c) {
        const CanvasPass& pass = passes_[static_cast<size_t>(c)];
        const Canvas* canvas = pass.canvas.Get();
        if (!canvas || !canvas->IsActiveAndEnabled()) continue;
        for (size_t i = pass.drawn.size(); i-- > 0;) {
            // Rechecked here because event handlers may have destroyed or disabled things since
            // the layout.
            const RectTransform* rt = pass.drawn[i].Get();
            if (!rt || !rt->GroupBlocksRaycasts()) continue;
            const Graphic* g = rt->graphic_.Get();
            if (!g || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
            // The rectangle test runs first, so the graphic's own HitTest is asked only about
            // points inside it.
            if (!rt->ContainsScreenPoint(screen) || !g->HitTest(screen)) continue;
            out.push_back(
                {Ref<GameObject>(&rt->GetGameObject()), screen, canvas->sortingOrder, static_cast<int>(i)});
            if (firstOnly) return;
        }
    }
}

void UiSystem::BuildDrawList(UiDrawList& list) const {
    list.Clear();
    for (int c = 0; c < passCount_; ++c) {
        const CanvasPass& pass = passes_[static_cast<size_t>(c)];
        for (const auto& ref : pass.drawn) {
            const RectTransform* rt = ref.Get();
            // Fully transparent nodes are skipped for drawing only; Raycast does not look at
            // alpha, so they can still be hit.
            if (!rt || rt->GroupAlpha() <= 0.0f) continue;
            const Graphic* g = rt->graphic_.Get();
            if (!g || !g->IsActiveAndEnabled() || g->DrawColor().a <= 0.0f) continue;
            g->Draw(list);
        }
    }
}

}  // namespace engine
