/*
 * Builds small scenes by hand, fills in component fields as a scene would, steps frames and checks
 * active flags and label texts. The fields must be set before the step that reads them, so the
 * order of creation, assignment and stepping matters. GetName is tested together with
 * ExamplesController, whose list supplies its text; the other helpers are tested on their own.
 */
#include <string>

#include "DemoTest.h"
#include "demo/DemoInstructions.h"
#include "demo/DisableAtStart.h"
#include "demo/ExamplesController.h"
#include "demo/GetName.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace demo_test {
namespace {

using SceneHelpersTest = DemoTest;

TEST_F(SceneHelpersTest, DisableAtStartDeactivatesItsObjectsBeforeTheFirstFrame) {
    engine::GameObject* help = engine::GameObject::Create("Help");
    engine::GameObject* spare = engine::GameObject::Create("Spare");
    engine::GameObject* kept = engine::GameObject::Create("Kept");
    auto* disabler = engine::GameObject::Create("DisableAtStart")->AddComponent<DisableAtStart>();
    // The null entry sits between two real ones, so the check on the last object shows that an
    // empty slot is skipped and does not end the loop.
    disabler->m_Objects = {help, nullptr, spare};
    EXPECT_TRUE(help->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(help->ActiveSelf());
    EXPECT_FALSE(spare->ActiveSelf());
    EXPECT_TRUE(kept->ActiveSelf());
}

TEST_F(SceneHelpersTest, ExamplesControllerShowsOneExampleAtATime) {
    engine::GameObject* a = engine::GameObject::Create("A");
    engine::GameObject* b = engine::GameObject::Create("B");
    auto* controller = engine::GameObject::Create("Examples")->AddComponent<ExamplesController>();
    controller->examples = {{"Crates", a}, {"Barrels", b}};
    controller->ShowExample(1);
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_EQ(controller->currentExample, 1);
    controller->ShowExample(2);  // outside the list: nothing changes
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_EQ(controller->currentExample, 1);
    EXPECT_EQ(controller->ExampleAt(-1), nullptr);
    EXPECT_EQ(controller->ExampleAt(0)->Name, "Crates");
}

TEST_F(SceneHelpersTest, GetNameShowsTheNameOfItsExampleFromTwoLevelsUp) {
    struct Case {
        int index;
        bool controllerOnGrandparent;
        std::string expected;
    };
    // A failed lookup leaves the text as it was: index 5 is past a list of two, and a controller
    // on the direct parent is not found.
    const Case cases[] = {
        {1, true, "Barrels"},
        {5, true, "label"},   // no such example
        {0, false, "label"},  // the controller is only one level up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        engine::GameObject* grandparent = engine::GameObject::Create("Examples");
        engine::GameObject* parent = engine::GameObject::Create("Menu", &grandparent->GetTransform());
        auto* controller =
            (c.controllerOnGrandparent ? grandparent : parent)->AddComponent<ExamplesController>();
        controller->examples = {{"Crates", nullptr}, {"Barrels", nullptr}};
        engine::Canvas* canvas = engine::UiFactory::CreateCanvas("Canvas");
        engine::Text* text = engine::UiFactory::CreateText("Label", &canvas->GetTransform(), "label");
        // Moved out of the canvas so that the grandparent is exactly two levels above the label.
        // This has to happen before the frame in which the name is looked up.
        text->GetTransform().SetParent(&parent->GetTransform());
        text->GetGameObject().AddComponent<GetName>()->m_Index = c.index;
        Frames(1);
        EXPECT_EQ(text->GetText(), c.expected);
    }
}

TEST_F(SceneHelpersTest, F12ShowsAndHidesTheInstructions) {
    for (const bool onStart : {true, false}) {
        SCOPED_TRACE(onStart);
        engine::GameObject* root = engine::GameObject::Create("Demo");
        root->SetActive(false);  // filled in before its creation calls, as a scene would be
        engine::GameObject* panel = engine::GameObject::Create("Instructions");
        engine::Canvas* canvas = engine::UiFactory::CreateCanvas("Canvas");
        engine::Text* hint = engine::UiFactory::CreateText("Hint", &canvas->GetTransform(), "");
        auto* instructions = root->AddComponent<Vardex::Demo::DemoInstructions>();
        instructions->m_InstructionsEnabledOnStart = onStart;
        instructions->m_InstructionsObject = panel;
        instructions->m_MessageToggleText = hint;
        root->SetActive(true);

        // First called straight after activation, with no frame in between, so the start state
        // must already be applied by the creation calls.
        auto expectShown = [&](bool shown) {
            EXPECT_EQ(instructions->m_InstructionsEnabled, shown);
            EXPECT_EQ(panel->ActiveSelf(), shown);
            EXPECT_EQ(hint->GetText(),
                      shown ? "Press F12 to hide the instructions." : "Press F12 to show the instructions.");
        };
        expectShown(onStart);
        Hold(engine::KeyCode::F12);
        Frames(1);
        expectShown(!onStart);
        // Toggling on a key that is merely down would flip three times here and end in the
        // opposite state.
        Frames(3);  // held, not pressed again
        expectShown(!onStart);
        Release(engine::KeyCode::F12);
        // One frame with the key up is needed for the next Hold to count as a new press.
        Frames(1);
        Hold(engine::KeyCode::F12);
        Frames(1);
        expectShown(onStart);
        Release(engine::KeyCode::F12);
        Frames(1);
        // Removes this pass's component so that it does not react to F12 in the next pass.
        engine::Destroy(root);
        Frames(1);
    }
}

}  // namespace
}  // namespace demo_test
