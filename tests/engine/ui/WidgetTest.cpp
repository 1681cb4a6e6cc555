/*
 * Drives buttons, sliders, toggles and graphic fades through real frames, and tests the action
 * lists that carry their events. An action list holds bound calls, which name a method on a target
 * object, and run-time listeners, which are plain callables; the tests pin down how the two differ
 * in order, removal and copying. Bound calls end up in a Receiver that logs them as text, while
 * listeners usually write to locals captured by reference. Pointer input is posted first and takes
 * effect when the engine steps.
 */
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Messages.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::testing {
namespace {

// A scene component whose methods scene-bound actions call by name.
class Receiver : public Behaviour {
public:
    void Ping() { calls.push_back("Ping"); }
    void SetCount(int n) { calls.push_back("SetCount " + std::to_string(n)); }
    // std::to_string prints a float with six decimals, so 0.5 is logged as "SetLevel 0.500000".
    void SetLevel(float v) { calls.push_back("SetLevel " + std::to_string(v)); }
    void Take(Object* o) { calls.push_back(std::string("Take ") + (o ? o->Name() : "null")); }
    std::vector<std::string> calls;
};
// Registers the method names during static initialisation. The && chain stops at the first
// registration that returns false, and SetUp asserts the result, so a failure shows up before any
// bound call is tried.
const bool kRegistered =
    Messages::Register<&Receiver::Ping>("Ping") && Messages::Register<&Receiver::SetCount>("SetCount") &&
    Messages::Register<&Receiver::SetLevel>("SetLevel") && Messages::Register<&Receiver::Take>("Take");

class WidgetTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(kRegistered);
        // Made anew for each test, so the call log starts out empty.
        receiver = GameObject::Create("Receiver")->AddComponent<Receiver>();
    }
    Receiver* receiver = nullptr;
};

TEST_F(WidgetTest, ClickRunsSceneBoundActionsThenRunTimeListeners) {
    Button* button = UiFactory::CreateButton("Play", Root(), "Play");
    button->onClick.AddPersistentCall(PersistentCall::Void(receiver, "Ping"));
    button->onClick.AddPersistentCall(PersistentCall::WithInt(receiver, "SetCount", 3));
    button->onClick.AddPersistentCall(PersistentCall::WithFloat(receiver, "SetLevel", 0.5f));
    button->onClick.AddPersistentCall(PersistentCall::WithObject(receiver, "Take", &button->GetGameObject()));
    std::vector<std::string> order;
    button->onClick.AddListener([&] { order.push_back("listener"); });
    // Reads the size of the log when it runs, not when it is added: "after 4" proves that all four
    // bound calls came before this listener.
    button->onClick.AddListener([&] { order.push_back("after " + std::to_string(receiver->calls.size())); });

    Tap({400, 300});
    EXPECT_EQ(receiver->calls,
              (std::vector<std::string>{"Ping", "SetCount 3", "SetLevel 0.500000", "Take Play"}));
    EXPECT_EQ(order, (std::vector<std::string>{"listener", "after 4"}));
}

TEST_F(WidgetTest, RemoveAllListenersKeepsSceneBoundActions) {
    Button* button = UiFactory::CreateButton("Upgrade", Root(), "Upgrade");
    button->onClick.AddPersistentCall(PersistentCall::Void(receiver, "Ping"));
    int runTime = 0;
    button->onClick.AddListener([&] { ++runTime; });
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([&] { runTime += 10; });
    button->onClick.Invoke();
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Ping"}));
    // Exactly 10 shows that the removed listener did not run, as it would have added 1, and that
    // the list still accepts new listeners after being cleared.
    EXPECT_EQ(runTime, 10);
    EXPECT_EQ(button->onClick.GetPersistentEventCount(), 1);
    EXPECT_EQ(button->onClick.ListenerCount(), 1);
}

TEST_F(WidgetTest, ListenersMayChangeTheListWhileItRuns) {
    ActionList<> list;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference; the real id is
    // assigned below, before the list runs.
    ListenerId second = 0;
    list.AddListener([&] {
        calls.push_back("first");
        list.RemoveListener(second);
        list.AddListener([&] { calls.push_back("added"); });
    });
    second = list.AddListener([&] { calls.push_back("second"); });
    list.Invoke();
    // A removal takes effect within the same run, so "second" is skipped, but an addition waits
    // for the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    list.Invoke();
    // The second run removes an id that is already gone, which does no harm, and adds another
    // listener that again has to wait, so "added" appears once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST_F(WidgetTest, ListenerOfADestroyedOwnerIsDropped) {
    ActionList<float> list;
    GameObject* owner = GameObject::Create("Owner");
    int calls = 0;
    // The extra argument ties the listener to an object's lifetime. Once that object is destroyed
    // the listener is neither called nor counted.
    list.AddListener([&](float) { ++calls; }, owner);
    DestroyImmediate(owner);
    list.Invoke(1.0f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(list.ListenerCount(), 0);
}

TEST_F(WidgetTest, BoundActionOnAMissingMethodOrTargetIsSkipped) {
    LogCapture capture;
    ActionList<> list;
    list.AddPersistentCall(PersistentCall::Void(receiver, "NoSuchMethod"));
    GameObject* gone = GameObject::Create("Gone");
    list.AddPersistentCall(PersistentCall::Void(gone, "Ping"));
    // Destroyed after binding, so the list holds a call whose target no longer exists. Neither
    // this one nor the unknown method name may keep the last call from running.
    DestroyImmediate(gone);
    list.AddPersistentCall(PersistentCall::Void(receiver, "Ping"));
    list.Invoke();
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Ping"}));
    EXPECT_EQ(capture.Count("Bound action NoSuchMethod did not run on Receiver"), 1);
}

TEST_F(WidgetTest, CopiedButtonKeepsBoundActionsNotListeners) {
    Button* button = UiFactory::CreateButton("Template", Root(), "Go");
    button->onClick.AddPersistentCall(PersistentCall::Void(receiver, "Ping"));
    int runTime = 0;
    button->onClick.AddListener([&] { ++runTime; });
    GameObject* copy = Instantiate(&button->GetGameObject(), Root());
    copy->GetComponent<Button>()->onClick.Invoke();
    // The receiver lies outside the copied object, so the copy's bound action still reaches the
    // same one.
    EXPECT_EQ(receiver->calls.size(), 1u);
    EXPECT_EQ(runTime, 0);
}

TEST_F(WidgetTest, NonInteractableButtonRefusesClicksAndLooksDisabled) {
    Button* button = UiFactory::CreateButton("Locked", Root(), "Locked");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    button->SetInteractable(false);
    // Gives the tint time to finish: ten frames of 1/60 s are about 0.17 s, longer than the
    // default 0.1 s fade.
    Engine::StepFrames(10);
    Tap({400, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(button->CurrentState(), SelectionState::Disabled);
    EXPECT_EQ(button->targetGraphic->RendererColor(), button->colors.disabledColor);

    // A group above can switch it off too.
    button->SetInteractable(true);
    auto* group = canvas->GetGameObject().AddComponent<CanvasGroup>();
    // The button's own flag stays true here; IsInteractable combines it with the groups above, so
    // either one can block clicks.
    group->interactable = false;
    Tap({400, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsInteractable());
    group->interactable = true;
    Engine::Step();
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTest, ButtonTintCrossFadesInRealTime) {
    Button* button = UiFactory::CreateButton("Hover", Root(), "Hover");
    Graphic* face = button->targetGraphic.Get();
    Time::SetTimeScale(0.0f);  // paused: the tint still fades
    MoveTo({400, 300}, PointerEvent::kMousePointerId);
    Engine::Step(0.05f);
    EXPECT_EQ(button->CurrentState(), SelectionState::Highlighted);
    EXPECT_TRUE(face->IsFading());
    const Color half = face->RendererColor();
    // After 0.05 s of a 0.1 s fade the red channel must lie strictly between its starting 1.0 and
    // the highlighted tint. The second step completes the fade.
    EXPECT_GT(half.r, button->colors.highlightedColor.r);
    EXPECT_LT(half.r, 1.0f);
    Engine::Step(0.05f);
    EXPECT_FALSE(face->IsFading());
    EXPECT_EQ(face->RendererColor(), button->colors.highlightedColor);
}

TEST_F(WidgetTest, GraphicCrossFadeInGameTimeFollowsTheTimeScale) {
    Image* image = UiFactory::CreateImage("Tinted", Root());
    Time::SetTimeScale(0.5f);
    // The last argument selects scaled time. A quarter of a second of game time is half of the 0.5
    // s fade, hence alpha 0.5 at the first check and 0 at the second.
    image->CrossFadeAlpha(0.0f, 0.5f, false);
    Engine::StepFrames(30);  // 0.5 s real, 0.25 s of game time
    EXPECT_NEAR(image->RendererColor().a, 0.5f, 1e-3);
    Engine::StepFrames(30);
    EXPECT_EQ(image->RendererColor().a, 0.0f);
    EXPECT_EQ(image->DrawColor().a, 0.0f);
}

TEST_F(WidgetTest, SliderValueSetByCodeNotifies) {
    Slider* slider = UiFactory::CreateSlider("Sensitivity", Root());
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // Passes on the value the event was raised with, instead of an argument fixed at binding time.
    slider->onValueChanged.AddPersistentCall(PersistentCall::WithEventValue(receiver, "SetLevel"));
    slider->SetValue(0.25f);
    slider->SetValue(0.25f);  // unchanged: nothing to tell
    slider->SetValueWithoutNotify(0.75f);
    EXPECT_EQ(slider->Value(), 0.75f);
    slider->SetValue(5.0f);  // clamped to the range
    // NaN compares unequal to everything, so a plain check for change would let it through. It
    // must be ignored: the value stays 1 and nobody is told.
    slider->SetValue(std::nanf(""));
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"SetLevel 0.250000", "SetLevel 1.000000"}));
    EXPECT_EQ(slider->Value(), 1.0f);
}

struct SliderCase {
    const char* name;
    float min, max;
    bool whole;
    float set;
    float expected;
};

// The range is set before the value, since SetValue clamps to the current limits. A half rounds
// up, 2.5 to 3, where rounding to even would give 2. With the empty range 4..4 a plain
// normalisation would be 0 / 0, and a NaN would fail both comparisons on NormalizedValue.
TEST_F(WidgetTest, SliderKeepsItsValueInItsRange) {
    const SliderCase cases[] = {
        {"inside", 0, 10, false, 2.5f, 2.5f},     {"below", 0, 10, false, -3, 0},
        {"above", 0, 10, false, 12, 10},          {"whole numbers round", 0, 10, true, 2.5f, 3},
        {"reversed range", 10, 0, false, 12, 10}, {"empty range", 4, 4, false, 7, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Slider* s = UiFactory::CreateSlider(c.name, Root());
        s->SetMinValue(c.min);
        s->SetMaxValue(c.max);
        s->SetWholeNumbers(c.whole);
        s->SetValue(c.set);
        EXPECT_EQ(s->Value(), c.expected);
        EXPECT_GE(s->NormalizedValue(), 0.0f);
        EXPECT_LE(s->NormalizedValue(), 1.0f);
    }
}

TEST_F(WidgetTest, SliderFollowsThePointerAndMovesItsFill) {
    // 160 wide and centred (x 320..480); its 20-wide handle slides over x 330..470.
    Slider* slider = UiFactory::CreateSlider("Volume", Root());
    Engine::Step();
    Down({365, 300});
    Engine::Step();
    // The value follows the handle's travel of 140 pixels: (365 - 330) / 140 = 0.25, and later
    // (435 - 330) / 140 = 0.75.
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-4);
    MoveTo({435, 300});
    Engine::Step();
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4);
    MoveTo({600, 300});  // past the end
    Up({600, 300});
    Engine::Step();
    EXPECT_EQ(slider->Value(), 1.0f);
    // Fill and handle are moved through their anchors, which hold the normalised value as a
    // fraction of the parent's width.
    EXPECT_EQ(slider->fillRect->AnchorMax().x, 1.0f);
    EXPECT_EQ(slider->handleRect->AnchorMin().x, 1.0f);
    slider->SetValue(0.5f);
    Canvas::ForceUpdateCanvases();
    // The fill spans the full 160 pixels rather than the handle's 140, so half of it is 80.
    EXPECT_NEAR(slider->fillRect->ScreenRect().width, 80.0f, 1e-3);
}

TEST_F(WidgetTest, ToggleFlipsOnClickAndFadesItsCheck) {
    Toggle* toggle = UiFactory::CreateToggle("Sound", Root(), "Sound");
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(toggle->IsOn());
    // No frame has run yet, so the layout is brought up to date before the box's place on the
    // screen is read.
    Canvas::ForceUpdateCanvases();
    const Rect box = RT(toggle->targetGraphic.Get())->ScreenRect();
    Tap(box.Center());
    EXPECT_FALSE(toggle->IsOn());
    Engine::StepFrames(10);
    EXPECT_EQ(toggle->graphic->RendererColor().a, 0.0f);
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(false);
    // The first false comes from the tap. Switching back on silently adds no entry, but makes the
    // following SetIsOn(false) a real change, which gives the second.
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace engine::testing
