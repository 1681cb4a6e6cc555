#pragma once
// A fresh engine per test with an 800 x 600 screen, the shared pointer claim cleared, and input pushed
// the way the platform pushes it (applied at the start of the next frame).

#include <gtest/gtest.h>

#include "demo/ExamplesUI.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/EngineSystems.h"

namespace demo_test {

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterSystems();
        engine::Engine::Initialize();
        engine::Screen::SetSize(800, 600);
        ExamplesUI::UIClicked = false;
        ExamplesUI::UIHelpOverlay = false;
    }
    void TearDown() override {
        engine::Engine::Shutdown();
        ExamplesUI::UIClicked = false;
        ExamplesUI::UIHelpOverlay = false;
    }

    static void Hold(engine::KeyCode key) { engine::Input::Push(engine::InputEvent::Key(true, key)); }
    static void Release(engine::KeyCode key) { engine::Input::Push(engine::InputEvent::Key(false, key)); }
    static void Press(int button) { engine::Input::Push(engine::InputEvent::MouseButton(true, button)); }
    static void Lift(int button) { engine::Input::Push(engine::InputEvent::MouseButton(false, button)); }
    static void PointerAt(engine::Vector2 position) {
        engine::Input::Push(engine::InputEvent::MouseMove(position));
    }
    static void Wheel(float notches) { engine::Input::Push(engine::InputEvent::Wheel(notches)); }
    static void Frames(int n, float dt = 1.0f / 60.0f) { engine::Engine::StepFrames(n, dt); }

    static constexpr engine::Vector2 kScreenCentre{400.0f, 300.0f};
};

}  // namespace demo_test
