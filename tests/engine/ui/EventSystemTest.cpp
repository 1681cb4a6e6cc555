/*
 * Drives the event system with posted pointer events and checks which objects are told about them,
 * and in what order. Boxes placed at known screen rectangles carry a PointerRecorder that writes
 * into the fixture's one shared log, so the sequence across several objects can be compared as a
 * list of strings. Events are queued by helpers such as Down, MoveTo and Up and are handled when
 * the engine steps. Other tests skip the events and ask for raycast hits directly.
 */
#include <string>
#include <vector>

#include "PointerRecorder.h"
#include "UiTestSupport.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine::testing {
namespace {

using Log = std::vector<std::string>;

class EventSystemTest : public UiTest {
protected:
    // A recording image at a screen rectangle (bottom-left corner at `at`).
    Image* Box(const std::string& name, Transform* parent, Vector2 at, Vector2 size) {
        // With anchors and pivot at the parent's bottom-left corner, the anchored position is
        // simply the offset from that corner. For children of Root this equals screen pixels.
        Image* image = UiFactory::CreateImage(name, parent, Color::white, size);
        RectTransform* rt = RT(image);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition(at);
        image->GetGameObject().AddComponent<PointerRecorder>(&log);
        return image;
    }
    static PointerRecorder* Rec(Component* c) { return c->GetGameObject().GetComponent<PointerRecorder>(); }
    Log log;
};

TEST_F(EventSystemTest, PressOnAButtonAboveTheFieldReachesTheButtonOnly) {
    Image* field = Box("Field", Root(), {0, 0}, {800, 600});
    field->color = Color(1, 1, 1, 0);  // invisible, still hit-testable
    Button* button = UiFactory::CreateButton("Fire", Root(), "Fire");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    Tap({400, 300});  // the button sits in the middle, drawn after the field
    EXPECT_EQ(clicks, 1);
    // The button has no recorder, so an empty log means the field behind it heard nothing. The
    // message is built only on failure, so front() is not called on an empty log.
    EXPECT_TRUE(log.empty()) << log.front();

    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (Log{"enter:Field", "down:Field", "up:Field", "click:Field", "exit:Field"}));
}

// A press and its release make a click only if the same object is under both and no drag began in
// between. Here the pointer travels 200 pixels, far past the drag threshold. A, as the pressed
// object, still gets up and end, while B below the pointer gets the drop.
TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedObject) {
    Image* a = Box("A", Root(), {0, 0}, {100, 100});
    Box("B", Root(), {200, 0}, {100, 100});
    Down({50, 50});
    Engine::Step();
    MoveTo({250, 50});
    Up({250, 50});
    Engine::Step();
    // A moved away far enough to count as a drag, so it is dropped on B instead of clicked.
    EXPECT_EQ(log, (Log{"enter:A", "down:A", "exit:A", "enter:B", "begin:A", "drag:A", "up:A", "drop:B",
                        "end:A", "exit:B"}));
    EXPECT_FALSE(Rec(a)->upWasOverMe);

    log.clear();
    Down({50, 50});
    // No move comes before this release, so no drag begins even though it lies about 14 pixels
    // from the press.
    Up({60, 60});
    Engine::Step();
    EXPECT_EQ(log, (Log{"enter:A", "down:A", "up:A", "click:A", "exit:A"}));
    EXPECT_TRUE(Rec(a)->upWasOverMe);
}

// Entering a child also enters its ancestors, child first. Going from Inner to the bare part of
// Outer therefore exits only Inner, and Outer is not entered a second time.
TEST_F(EventSystemTest, EnterAndExitWalkTheParentChainOnce) {
    Image* outer = Box("Outer", Root(), {0, 0}, {300, 300});
    Box("Inner", &outer->GetTransform(), {100, 100}, {100, 100});
    const int mouse = PointerEvent::kMousePointerId;
    MoveTo({150, 150}, mouse);
    Engine::Step();
    EXPECT_EQ(log, (Log{"enter:Inner", "enter:Outer"}));
    log.clear();
    MoveTo({20, 20}, mouse);
    Engine::Step();
    EXPECT_EQ(log, (Log{"exit:Inner"}));
    log.clear();
    MoveTo({500, 500}, mouse);
    Engine::Step();
    EXPECT_EQ(log, (Log{"exit:Outer"}));
    const PointerEventData* d = EventSystem::Current().PointerData(mouse);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->hovered.empty());
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(mouse));
}

TEST_F(EventSystemTest, HoverFollowsAnObjectMovingUnderAStillMouse) {
    Image* a = Box("A", Root(), {0, 0}, {100, 100});
    MoveTo({50, 50}, PointerEvent::kMousePointerId);
    Engine::Step();
    EXPECT_EQ(log, (Log{"enter:A"}));
    // No pointer event is posted here: the step has to test the last known position again to
    // notice that the box has left.
    RT(a)->SetAnchoredPosition({300, 300});
    Engine::Step();
    EXPECT_EQ(log, (Log{"enter:A", "exit:A"}));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndEndsWithADrop) {
    Image* source = Box("Source", Root(), {0, 0}, {100, 100});
    Box("Target", Root(), {300, 0}, {100, 100});
    Down({50, 50});
    Engine::Step();
    MoveTo({55, 50});  // within 10 pixels: not yet a drag
    Engine::Step();
    EXPECT_EQ(log, (Log{"enter:Source", "down:Source"}));
    MoveTo({70, 50});
    Engine::Step();
    EXPECT_EQ(log, (Log{"enter:Source", "down:Source", "begin:Source", "drag:Source"}));
    // The delta counts from the last handled position, 70 - 55 = 15, and not from the press at 50.
    EXPECT_EQ(Rec(source)->lastDelta, Vector2(15, 0));
    log.clear();
    MoveTo({350, 50});
    Up({350, 50});
    Engine::Step();
    // Within one frame the hover changes come first, then the drag, then the release. The last
    // exit follows because a lifted finger no longer hovers over anything.
    EXPECT_EQ(log, (Log{"exit:Source", "enter:Target", "drag:Source", "up:Source", "drop:Target",
                        "end:Source", "exit:Target"}));
}

TEST_F(EventSystemTest, MovesOfOneFrameMakeOneDrag) {
    Image* source = Box("Source", Root(), {0, 0}, {400, 100});
    Down({50, 50});
    Engine::Step();
    MoveTo({70, 50});
    Engine::Step();
    log.clear();
    MoveTo({80, 50});
    MoveTo({90, 50});
    MoveTo({110, 50});
    Engine::Step();
    EXPECT_EQ(log, (Log{"drag:Source"}));
    // The three moves merge into one step from 70 to 110, so nothing of the distance is lost.
    EXPECT_EQ(Rec(source)->lastDelta, Vector2(40, 0));
}

// Each mouse button keeps its own press state under the shared pointer id. The right release
// therefore clicks while the left press goes on, and A sees one enter for both presses.
TEST_F(EventSystemTest, MouseButtonsPressSeparately) {
    Image* a = Box("A", Root(), {0, 0}, {100, 100});
    const int mouse = PointerEvent::kMousePointerId;
    MoveTo({50, 50}, mouse);
    Post(PointerEventKind::Down, mouse, {50, 50}, PointerButton::Right);
    Engine::Step();
    EXPECT_EQ(Rec(a)->lastButton, PointerButton::Right);
    EXPECT_EQ(Rec(a)->lastPointerId, -1);
    Post(PointerEventKind::Down, mouse, {50, 50}, PointerButton::Left);
    Post(PointerEventKind::Up, mouse, {50, 50}, PointerButton::Right);
    Engine::Step();
    EXPECT_EQ(log, (Log{"enter:A", "down:A", "down:A", "up:A", "click:A"}));
    // The left press is still down; the right one has ended.
    EXPECT_NE(EventSystem::Current().PointerData(mouse, PointerButton::Left)->pointerPress.Get(), nullptr);
    EXPECT_EQ(EventSystem::Current().PointerData(mouse, PointerButton::Right)->pointerPress.Get(), nullptr);
}

// At (75, 75) five boxes overlap. Top leads because its canvas has the higher sorting order, then
// Front and Back follow in reverse sibling order. Hidden and NoTarget were added last, so they
// would come before Front if being inactive or no raycast target did not rule them out.
TEST_F(EventSystemTest, RaycastAllListsHitsTopmostFirstWithTheirLayers) {
    Image* back = Box("Back", Root(), {0, 0}, {200, 200});
    Image* front = Box("Front", Root(), {50, 50}, {100, 100});
    Canvas* overlay = UiFactory::CreateCanvas("Overlay", 10);
    Image* top = Box("Top", &overlay->GetTransform(), {0, 0}, {100, 100});
    Image* hidden = Box("Hidden", Root(), {0, 0}, {200, 200});
    hidden->GetGameObject().SetActive(false);
    Image* noTarget = Box("NoTarget", Root(), {0, 0}, {200, 200});
    noTarget->raycastTarget = false;
    // No frame has run since the boxes were made, so the canvases are brought up to date by hand
    // before asking for hits.
    Canvas::ForceUpdateCanvases();

    std::vector<RaycastResult> hits;
    EventSystem::RaycastAll({75, 75}, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject.Get(), &top->GetGameObject());
    EXPECT_EQ(hits[1].gameObject.Get(), &front->GetGameObject());
    EXPECT_EQ(hits[2].gameObject.Get(), &back->GetGameObject());
    for (const auto& h : hits) EXPECT_EQ(h.Layer(), 5);
    EXPECT_EQ(hits[0].sortingOrder, 10);

    // Reuses the filled vector on purpose: a miss must empty it rather than leave the old hits.
    EventSystem::RaycastAll({700, 500}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(EventSystemTest, GroupsThatDoNotBlockLetThePointerThroughButAlphaZeroDoesNot) {
    Image* under = Box("Under", Root(), {0, 0}, {200, 200});
    GameObject* panel = UiFactory::CreateObject("Panel", Root(), {800, 600});
    auto* group = panel->AddComponent<CanvasGroup>();
    // The panel is as large as the screen, so Cover lies exactly over Under.
    Box("Cover", &panel->GetTransform(), {0, 0}, {200, 200});
    std::vector<RaycastResult> hits;

    group->SetAlpha(0.0f);  // faded out but still there: it still takes the pointer
    Canvas::ForceUpdateCanvases();
    EventSystem::RaycastAll({10, 10}, hits);
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].gameObject->Name(), "Cover");

    group->blocksRaycasts = false;
    Canvas::ForceUpdateCanvases();
    EventSystem::RaycastAll({10, 10}, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.Get(), &under->GetGameObject());
}

TEST_F(EventSystemTest, AHandlerMayDestroyItsObjectWhileItIsCalled) {
    Button* button = UiFactory::CreateButton("Once", Root(), "Once");
    GameObject* go = &button->GetGameObject();
    int clicks = 0;
    button->onClick.AddListener([&] {
        ++clicks;
        // Destroys the button from inside its own onClick call. Whatever the event system does
        // after the listener returns must cope with the object being gone.
        DestroyImmediate(go);
    });
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
    Tap({400, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, SecondFingerIsRoutedOnItsOwn) {
    Image* a = Box("A", Root(), {0, 0}, {100, 100});
    Box("B", Root(), {300, 0}, {100, 100});
    Down({50, 50}, 0);
    Down({350, 50}, 1);
    Engine::Step();
    Up({350, 50}, 1);
    Engine::Step();
    // Finger 1 goes through a whole click on B without giving finger 0 an up or exit on A.
    EXPECT_EQ(log, (Log{"enter:A", "down:A", "enter:B", "down:B", "up:B", "click:B", "exit:B"}));
    EXPECT_EQ(Rec(a)->lastPointerId, 0);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(1));
}

}  // namespace
}  // namespace engine::testing
