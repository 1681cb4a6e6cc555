// The interface's per-frame cost: 500 interface elements (buttons with labels, a grid, a column of labelled
// rows and loose images) laid out and the mouse routed over them, as the frame does before its updates.
// The goal is under 0.2 ms per frame with no heap allocation in steady state; the run prints both. The
// baseline is a plain loop that places 500 rectangles from their parents and hit-tests the pointer against
// them, topmost first: the bare geometry of the same work.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "RatioReporter.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {
double g_frameMs = 0;
double g_allocationsPerFrame = 0;
int g_elements = 0;
}  // namespace

namespace {

using namespace engine;

// 500 graphics: 60 buttons with labels (120), a 200-cell grid, a column of 40 rows with a label each
// (80), and 100 loose images.
int BuildPage() {
    Canvas* canvas = UiFactory::CreateCanvas("Bench");
    Transform* root = &canvas->GetTransform();
    int count = 0;
    for (int i = 0; i < 60; ++i) {
        Button* b = UiFactory::CreateButton("Button", root, "Button " + std::to_string(i), {120, 30});
        RectTransform* rt = RectTransform::Of(b->GetGameObject());
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetAnchoredPosition(
            {70.0f + static_cast<float>(i % 6) * 130.0f, 30.0f + static_cast<float>(i / 6) * 36.0f});
        count += 2;
    }
    GameObject* grid = UiFactory::CreateObject("Grid", root, {600, 300});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {20, 20};
    g->spacing = {4, 4};
    for (int i = 0; i < 200; ++i)
        UiFactory::CreateImage("Cell", &grid->GetTransform(), Color::white, {10, 10});
    count += 200;
    GameObject* column = UiFactory::CreateObject("Column", root, {300, 700});
    RectTransform::Of(*column)->SetAnchors({1, 0.5f}, {1, 0.5f});
    column->AddComponent<VerticalLayoutGroup>()->spacing = 2;
    for (int i = 0; i < 40; ++i) {
        Image* row = UiFactory::CreateImage("Row", &column->GetTransform(), Color::grey, {300, 16});
        UiFactory::CreateText("Label", &row->GetTransform(), "Line " + std::to_string(i), 12);
        count += 2;
    }
    for (int i = 0; i < 100; ++i) {
        Image* img = UiFactory::CreateImage("Loose", root, Color(1, 1, 1, 0.5f), {30, 30});
        RectTransform::Of(img->GetGameObject())
            ->SetAnchoredPosition(
                {static_cast<float>((i * 37) % 1200) - 600.0f, static_cast<float>((i * 53) % 700) - 350.0f});
        ++count;
    }
    return count;
}

Vector2 MousePath(int64_t frame) {
    // Sweeps over the whole screen so hover changes (and tint fades start) now and then.
    const float t = static_cast<float>(frame % 600) / 600.0f;
    return {40.0f + 1200.0f * t, 40.0f + 640.0f * (0.5f + 0.45f * std::sin(t * 12.0f))};
}

void BM_UiFrame500(benchmark::State& state) {
    UiSystem::Register();
    Engine::Initialize();
    Screen::SetSize(1280, 720);
    g_elements = BuildPage();
    UiSystem& ui = UiSystem::Get();
    int64_t frame = 0;
    const auto step = [&] {
        EventSystem::Post(
            {PointerEventKind::Move, PointerEvent::kMousePointerId, MousePath(frame++), PointerButton::Left});
        ui.BeginFrame();  // layout, then pointer routing
        ui.Advance(1.0f / 60.0f);
    };
    for (int i = 0; i < 1200; ++i) step();  // warm up: every list has grown to its size

    const long allocationsBefore = g_allocations.load();
    const auto start = std::chrono::steady_clock::now();
    int64_t frames = 0;
    for (auto _ : state) {
        step();
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long allocations = g_allocations.load() - allocationsBefore;
    g_frameMs = frames ? seconds * 1000.0 / static_cast<double>(frames) : 0;
    g_allocationsPerFrame = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    state.counters["elements"] = g_elements;
    state.counters["allocs_per_frame"] = g_allocationsPerFrame;
    Engine::Shutdown();
}
BENCHMARK(BM_UiFrame500);

// The same placement and hit test on a flat array of rectangles.
void BM_PlainRects500(benchmark::State& state) {
    struct Node {
        int parent;
        Vector2 anchor, offset, size;
        Rect screen;
    };
    std::vector<Node> nodes(501);
    nodes[0] = {-1, {0, 0}, {0, 0}, {1280, 720}, {0, 0, 1280, 720}};
    for (int i = 1; i <= 500; ++i)
        nodes[static_cast<size_t>(i)] = {i % 7 == 0 ? 0 : i - 1 - (i % 3),
                                         {0.5f, 0.5f},
                                         {static_cast<float>(i % 40), static_cast<float>(i % 30)},
                                         {30, 20},
                                         {}};
    int64_t frame = 0;
    for (auto _ : state) {
        for (size_t i = 1; i < nodes.size(); ++i) {
            Node& n = nodes[i];
            const Rect& p = nodes[static_cast<size_t>(n.parent)].screen;
            const Vector2 c{p.x + p.width * n.anchor.x + n.offset.x,
                            p.y + p.height * n.anchor.y + n.offset.y};
            n.screen = {c.x - n.size.x * 0.5f, c.y - n.size.y * 0.5f, n.size.x, n.size.y};
        }
        const Vector2 m = MousePath(frame++);
        int hit = -1;
        for (size_t i = nodes.size(); i-- > 1;)
            if (nodes[i].screen.Contains(m)) {
                hit = static_cast<int>(i);
                break;
            }
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_PlainRects500);

}  // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    bench::RatioReporter reporter({{"BM_UiFrame500", "BM_PlainRects500", 0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    char text[160];
    std::snprintf(text, sizeof text, "interface frame, %d elements (layout + pointer routing): %.4f ms",
                  g_elements, g_frameMs);
    bench::PrintGoal(text, "< 0.2 ms", g_frameMs < 0.2);
    std::snprintf(text, sizeof text, "heap allocations per frame in steady state: %.3f",
                  g_allocationsPerFrame);
    bench::PrintGoal(text, "0", g_allocationsPerFrame == 0);
    benchmark::Shutdown();
    return 0;
}
