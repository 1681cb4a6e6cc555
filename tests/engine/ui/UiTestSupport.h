#pragma once
// Shared pieces of the interface tests: a fresh engine with an 800x600 screen and a canvas, and pointer
// presses posted straight into the routing (the input module is not needed for these).

#include <gtest/gtest.h>

#include "../core/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace engine::testing {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(800, 600);
        canvas = UiFactory::CreateCanvas("Canvas");
    }
    Transform* Root() const { return &canvas->GetTransform(); }
    static RectTransform* RT(Component* c) { return RectTransform::Of(c->GetGameObject()); }
    static RectTransform* RT(GameObject* go) { return RectTransform::Of(*go); }

    // Posts a pointer change; it is routed in the next frame.
    static void Post(PointerEventKind kind, int id, Vector2 p, PointerButton b = PointerButton::Left) {
        EventSystem::Post({kind, id, p, b});
    }
    static void Down(Vector2 p, int id = 0) { Post(PointerEventKind::Down, id, p); }
    static void Up(Vector2 p, int id = 0) { Post(PointerEventKind::Up, id, p); }
    static void MoveTo(Vector2 p, int id = 0) { Post(PointerEventKind::Move, id, p); }
    static void Tap(Vector2 p, int id = 0) {
        Down(p, id);
        Up(p, id);
        Engine::Step();
    }

    Canvas* canvas = nullptr;
};

}  // namespace engine::testing
