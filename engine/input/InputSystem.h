#pragma once
// The input module's part of the frame: at the very start of each frame it plays the due part of an input
// script, hands the frame's changes to the recorder when one runs, applies the input changes pushed since the
// last frame (keys, mouse, touches, text), forwards the pointer changes to the interface's routing and
// advances the named axes. Registered with the engine when the program starts; it forgets everything when the
// engine shuts down.

#include <array>
#include <string>
#include <vector>

#include "engine/core/SystemOrder.h"
#include "engine/core/EngineSystem.h"
#include "engine/input/InputAxis.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class InputRecorder;
class InputScriptPlayer;

class InputSystem final : public EngineSystem {
public:
    // Before the interface's routing, which reads the pointer changes forwarded here.
    static constexpr int kOrder = SystemOrder::kInput;

    static InputSystem& Get();
    // Joins the frame (once; see engine/core/SystemOrder.h). Get() alone does not.
    static void Register();

    int Order() const override { return kOrder; }
    void BeginFrame() override;
    void Shutdown() override;

    void Push(const InputEvent& e);
    void SetScript(InputScriptPlayer* player) { script_ = player; }
    void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
    void Reset();
    void ResetAxes();

    // State read by Input.
    std::vector<Touch> touches;
    Vector2 mousePosition;
    // Until the platform first reports where the mouse is, the position reads (0, 0); that first report
    // is a jump from nowhere, not motion, so it adds nothing to mouseDelta.
    bool mousePositionKnown = false;
    Vector2 mouseDelta;
    Vector2 scrollDelta;
    std::array<bool, static_cast<size_t>(KeyCode::Count)> held{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> down{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> up{};
    int heldCount = 0;
    bool anyDown = false;
    std::string typed;
    std::vector<InputAxis> axes;
    std::vector<std::string> unknownNamesLogged;

private:
    InputSystem();
    void Apply(const InputEvent& e);
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void StepAxes(float deltaTime);

    std::vector<InputEvent> pending_;
    std::vector<InputEvent> applying_;
    InputScriptPlayer* script_ = nullptr;
    InputRecorder* recorder_ = nullptr;
};

}  // namespace engine
