// Slots, container views, dragging items between slots and the item wheel, on a small player with a
// holster, an ammunition pouch and a backpack.

#include <gtest/gtest.h>

#include "../items/ItemsFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Lifetime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFactory.h"
#include "framework/ui/ItemContainerInterface.h"
#include "framework/ui/ItemDragHandler.h"
#include "framework/ui/ItemWheel.h"
#include "framework/ui/SlotGroup.h"
#include "framework/ui/UIManager.h"

namespace Vardex::UserInterface {
namespace {

using engine::GameObject;
using engine::PointerEventKind;
using engine::Vector2;

// Drives slots, container views, a drag handler and an item wheel through simulated input and
// checks both what they show and what ends up in the inventory. The fixture sets up a canvas with
// a UIManager and a player, and its helpers build views under that canvas. Attaching the manager
// to the player is what gives the views their slots, so views are built before Attach and slots
// are read after it. Pointer and key events wait for the next engine step, so the checks on them
// follow one; changes made directly on a container or through TryMoveItem are checked at once.
class ItemInterfaceTest : public Vardex::testing::ItemsTest {
protected:
    // The base fixture comes first, since the rest builds on it. With the screen at 800 by 600 the
    // centre is (400, 300), and the positions the tests post are worked out from that.
    void SetUp() override {
        ItemsTest::SetUp();
        engine::Screen::SetSize(800, 600);
        canvas = engine::UiFactory::CreateCanvas("Canvas");
        manager = canvas->GetGameObject().AddComponent<UIManager>();
        manager->m_Canvas = canvas;
        MakePlayer(false);
    }

    // A slot view object: a background image, an "Icon" image and a "Stack" text.
    template <class T>
    T* MakeSlotObject(const char* name, engine::Transform* parent) {
        engine::Image* background =
            engine::UiFactory::CreateImage(name, parent, engine::Color::white, {100, 100});
        GameObject& go = background->GetGameObject();
        go.SetActive(false);  // wired before it wakes, as a scene builder does
        auto* slot = go.AddComponent<T>();
        // Only item slots get an icon and a stack text; a plain Slot is left with its background.
        // Both children ignore raycasts, so the pointer reaches the background object, which
        // carries the slot component.
        if constexpr (std::is_base_of_v<ItemSlotInterface, T>) {
            slot->m_Icon = engine::UiFactory::CreateImage("Icon", &go.GetTransform());
            slot->m_Icon->raycastTarget = false;
            slot->m_Stack = engine::UiFactory::CreateText("Stack", &go.GetTransform(), "");
            slot->m_Stack->raycastTarget = false;
        }
        go.SetActive(true);
        return slot;
    }

    // A view of the named player container at height y, slots 110 pixels apart from x = 100.
    ItemContainerInterface* MakeContainerView(const char* container, float y) {
        GameObject* root = engine::UiFactory::CreateObject(container, &canvas->GetTransform(), {800, 100});
        root->SetActive(false);
        auto* view = root->AddComponent<ItemContainerInterface>();
        view->m_ContainerName = container;
        view->m_SlotsParent = &root->GetTransform();
        view->m_DisableTemplateAfterGen = true;
        root->SetActive(true);
        // The view is already awake here, so the template only has to be in place by the time
        // Attach runs. It is a child of the same parent as the slots made from it.
        view->m_SlotTemplate = MakeSlotObject<ItemSlotInterface>("Template", &root->GetTransform());
        // The anchored position counts from the canvas centre at height 300, so subtracting 300
        // turns a screen height into an offset: y = 100 becomes -200.
        engine::RectTransform::Of(*root)->SetAnchoredPosition({0, y - 300});
        views.push_back(view);
        return view;
    }
    void Attach() {
        manager->AttachToPlayer(*player);
        // The slots exist only once the manager is attached, so they are placed here and not in
        // MakeContainerView. Slot 0 goes 300 left of the centre, which is screen x = 100, and slot
        // 2 goes 80 left of it, which is 320, in agreement with SlotCentre.
        for (ItemContainerInterface* view : views)
            for (size_t i = 0; i < view->SlotInterfaces().size(); ++i)
                engine::RectTransform::Of(view->SlotInterfaces()[i]->GetGameObject())
                    ->SetAnchoredPosition({-300.0f + 110.0f * static_cast<float>(i), 0.0f});
        engine::Engine::Step();  // lay out
    }
    // The screen centre of slot i of a view made by MakeContainerView.
    static Vector2 SlotCentre(int i, float y) { return {100.0f + 110.0f * static_cast<float>(i), y}; }

    // The event is only queued, so a test must step the engine before it looks at the result. A
    // press and a release may be posted together and are then handled in one step.
    static void Post(PointerEventKind kind, Vector2 at) {
        engine::EventSystem::Post({kind, engine::PointerEvent::kMousePointerId, at});
    }

    engine::Canvas* canvas = nullptr;
    UIManager* manager = nullptr;
    // Kept in the order of the MakeContainerView calls, so views[1] is the second view a test
    // made. The pointers do not own the views.
    std::vector<ItemContainerInterface*> views;
};

// Where the pointer is at release decides whether the slot ends highlighted or normal. The slot is
// 100 wide and stands at the canvas centre, so (400, 300) is inside it and (700, 500) is outside.
TEST_F(ItemInterfaceTest, ASlotReleasedOverItselfIsHighlightedAndOutsideItselfNormal) {
    auto* slot = MakeSlotObject<Slot>("Slot", &canvas->GetTransform());
    slot->m_Transition.HighlightedColor = engine::Color::red;
    std::vector<Slot::State> states;
    slot->StateChanged.AddListener([s = &states](const Slot::State& state) { s->push_back(state); });
    engine::Engine::Step();
    const Vector2 centre{400, 300};
    Post(PointerEventKind::Move, centre);
    Post(PointerEventKind::Down, centre);
    Post(PointerEventKind::Up, centre);
    engine::Engine::Step();
    EXPECT_EQ(slot->CurrentState(), Slot::State::Highlighted);

    Post(PointerEventKind::Down, centre);
    engine::Engine::Step();
    EXPECT_EQ(slot->CurrentState(), Slot::State::Pressed);
    Post(PointerEventKind::Move, {700, 500});
    engine::Engine::Step();
    EXPECT_EQ(slot->CurrentState(), Slot::State::Pressed) << "leaving while pressed keeps the press";
    Post(PointerEventKind::Up, {700, 500});
    engine::Engine::Step();
    EXPECT_EQ(slot->CurrentState(), Slot::State::Normal);
    EXPECT_EQ(states.back(), Slot::State::Normal);

    slot->Select();
    // The displayed colour is reached through a transition, so the engine runs for 0.2 s before
    // the colour is read. The state itself needs just one step.
    engine::Engine::StepSeconds(0.2f);
    EXPECT_EQ(slot->_Graphic->RendererColor(), engine::Color::red) << "a selected slot shows the highlight";
    slot->Deselect();
    engine::Engine::StepSeconds(0.2f);
    EXPECT_EQ(slot->_Graphic->RendererColor(), slot->m_Transition.NormalColor);
}

// The first slot covers x from 350 to 450 and the second, 200 to the right, from 550 to 650. They
// do not overlap, so a click at (600, 300) can only mean the second.
TEST_F(ItemInterfaceTest, ASlotGroupSelectsTheSlotReleasedAndMovesItsFrame) {
    GameObject* root = engine::UiFactory::CreateObject("Group", &canvas->GetTransform(), {800, 600});
    auto* group = root->AddComponent<SlotGroup>();
    auto* first = MakeSlotObject<Slot>("First", &root->GetTransform());
    auto* second = MakeSlotObject<Slot>("Second", &root->GetTransform());
    engine::RectTransform::Of(second->GetGameObject())->SetAnchoredPosition({200, 0});
    group->m_SelectionFrame =
        engine::RectTransform::Of(*engine::UiFactory::CreateObject("Frame", &root->GetTransform()));
    engine::Engine::Step();
    // The group has chosen its first slot by itself, with no click, once the engine has stepped.
    EXPECT_EQ(group->SelectedSlot(), first);
    Post(PointerEventKind::Down, {600, 300});
    Post(PointerEventKind::Up, {600, 300});
    engine::Engine::Step();
    EXPECT_EQ(group->SelectedSlot(), second);
    EXPECT_TRUE(second->IsSelected());
    EXPECT_FALSE(first->IsSelected());
    // The frame moves by being reparented under the selected slot, so code that walks a slot's
    // children may meet the frame there.
    EXPECT_EQ(group->m_SelectionFrame->GetTransform().Parent(), &second->GetTransform());
}

struct GenerateCase {
    const char* name;
    // The parent's children before generating: 'T' the template, 's' an old slot, 'o' another object.
    const char* children;
};

class GenerateSlotsTest : public ItemInterfaceTest, public ::testing::WithParamInterface<GenerateCase> {};

TEST_P(GenerateSlotsTest, RegeneratingReplacesEveryOldSlotWhereverTheTemplateStands) {
    GameObject* root = engine::UiFactory::CreateObject("View", &canvas->GetTransform());
    auto* view = root->AddComponent<ContainerInterface<Slot>>();
    view->m_SlotsParent = &root->GetTransform();
    std::vector<GameObject*> kept;  // the template and other objects, in order
    for (const char* c = GetParam().children; *c; ++c) {
        if (*c == 'T') {
            // The template is a Slot under the same parent as the old slots, so regenerating has
            // to tell it from them by more than its component type.
            view->m_SlotTemplate = MakeSlotObject<Slot>("Template", &root->GetTransform());
            kept.push_back(&view->m_SlotTemplate->GetGameObject());
        }
        if (*c == 's') MakeSlotObject<Slot>("Old", &root->GetTransform());
        if (*c == 'o') kept.push_back(engine::UiFactory::CreateObject("Other", &root->GetTransform()));
    }
    ASSERT_TRUE(view->GenerateSlots(4));
    ASSERT_EQ(view->SlotInterfaces().size(), 4u);
    // Kept children hold their order and the four new slots are appended. "sssT" ends as five
    // children, the template and four slots; "Tssso" ends as six, with the other object in second
    // place. No step runs in between, so the old slots must be gone when GenerateSlots returns.
    std::vector<GameObject*> expected = kept;
    for (const auto& slot : view->SlotInterfaces()) expected.push_back(&slot->GetGameObject());
    std::vector<GameObject*> after;
    for (int i = 0; i < root->GetTransform().ChildCount(); ++i)
        after.push_back(&root->GetTransform().GetChild(i)->GetGameObject());
    EXPECT_EQ(after, expected) << "the old slots are gone and the new ones follow the template";
    EXPECT_EQ(view->SlotInterfaces()[0]->BaseParent(), view);
}

INSTANTIATE_TEST_SUITE_P(Children, GenerateSlotsTest,
                         ::testing::Values(GenerateCase{"TemplateFirst", "Tsss"},
                                           GenerateCase{"TemplateLast", "sssT"},
                                           GenerateCase{"OtherObjectLast", "Tssso"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemInterfaceTest, WithoutATemplateTheOldSlotsStay) {
    GameObject* root = engine::UiFactory::CreateObject("View", &canvas->GetTransform());
    // m_SlotsParent is left unset here, so the view logs that and uses its own object as the
    // parent.
    auto* view = root->AddComponent<ContainerInterface<Slot>>();
    view->m_SlotTemplate = MakeSlotObject<Slot>("Template", &root->GetTransform());
    engine::LogCapture log;
    ASSERT_TRUE(view->GenerateSlots(2));
    EXPECT_TRUE(log.Contains("The slots parent is not assigned. Will parent them under this object."));
    // Generating two slots leaves three children with the template, and destroying the template
    // leaves two. The refused call for five must keep both, so the missing template has to be
    // noticed before an old slot is removed.
    engine::DestroyImmediate(&view->m_SlotTemplate->GetGameObject());
    EXPECT_FALSE(view->GenerateSlots(5));
    EXPECT_TRUE(log.Contains("No slot template is provided, can't generate any slots."));
    EXPECT_EQ(root->GetTransform().ChildCount(), 2);
    view->Select(1);
    EXPECT_TRUE(view->SlotInterfaces()[1]->IsSelected());
    view->Select(7);  // out of range: ignored
    view->DeselectAll();
    EXPECT_FALSE(view->SlotInterfaces()[1]->IsSelected());
}

TEST_F(ItemInterfaceTest, AContainerViewShowsItsSlotsAndRedrawsWhenTheyChange) {
    ItemContainerInterface* view = MakeContainerView("Backpack", 100);
    Attach();
    ASSERT_EQ(view->SlotInterfaces().size(), 3u);
    ItemSlotInterface* first = view->SlotInterfaces()[0].Get();
    EXPECT_FALSE(first->m_Icon->Enabled());
    // No step separates this change from the checks below: the slot view redraws within the call
    // that changes the container.
    Backpack()->AddItem("Bandage", 4);
    EXPECT_TRUE(first->m_Icon->Enabled());
    EXPECT_EQ(first->m_Icon->sprite, database->GetItemData("Bandage")->Icon());
    EXPECT_TRUE(first->m_Stack->Enabled());
    EXPECT_EQ(first->m_Stack->GetText(), "x4");
    // Four minus three leaves one unit, and the text is then switched off instead of showing "x1".
    Backpack()->RemoveItem("Bandage", 3);
    EXPECT_FALSE(first->m_Stack->Enabled()) << "a single unit shows no count";
    first->RefreshState(Slot::State::Highlighted);
    EXPECT_EQ(first->m_Stack->color, first->m_HighlightStackColor);

    engine::LogCapture log;
    // This object and the slot below are built without a game object and are not attached, so
    // their getters have nothing to return. Callers get null and a log entry in that case.
    ItemContainerInterface unattached;
    EXPECT_EQ(unattached.ItemContainer(), nullptr);
    EXPECT_TRUE(log.Contains("There's no item container linked. Can't retrieve any!"));
    ItemSlotInterface unlinked;
    EXPECT_EQ(unlinked.ItemSlot(), nullptr);
    EXPECT_TRUE(log.Contains("No item slot is linked to this interface."));
}

TEST_F(ItemInterfaceTest, DraggingAnItemCarriesItToTheSlotItIsDroppedOn) {
    MakeContainerView("Holster", 100);
    MakeContainerView("Backpack", 300);
    auto* dragger =
        engine::UiFactory::CreateObject("Drag", &canvas->GetTransform())->AddComponent<ItemDragHandler>();
    Attach();
    SaveableItemPtr pistol = Make("Pistol");
    ASSERT_TRUE(Holster()->AddItem(pistol));

    // Press and movement go into separate steps, so the slot has taken the press before the
    // pointer leaves it. (200, 200) lies between the two rows, whose slots end at height 150 and
    // begin at 250.
    Post(PointerEventKind::Move, SlotCentre(0, 100));
    Post(PointerEventKind::Down, SlotCentre(0, 100));
    engine::Engine::Step();
    Post(PointerEventKind::Move, {200, 200});
    engine::Engine::Step();
    EXPECT_TRUE(dragger->IsDragging());
    EXPECT_TRUE(manager->Dragging.Get());
    EXPECT_TRUE(manager->DraggingItem.Get());
    // Slot 2 of the backpack is centred on (320, 300). The pointer arrives one step before the
    // release, so the target is already under it when the drop is handled.
    Post(PointerEventKind::Move, SlotCentre(2, 300));
    engine::Engine::Step();
    Post(PointerEventKind::Up, SlotCentre(2, 300));
    engine::Engine::Step();

    EXPECT_FALSE(dragger->IsDragging());
    EXPECT_FALSE(manager->Dragging.Get());
    EXPECT_FALSE(Holster()->ContainsItem(pistol));
    EXPECT_EQ(Backpack()->GetPositionOfItem(pistol), 2);
    EXPECT_TRUE(views[1]->SlotInterfaces()[2]->m_Icon->Enabled());
    EXPECT_EQ(canvas->GetTransform().Find("Template(Clone)"), nullptr) << "the drag picture is gone";

    // Dropped beside every slot, it stays.
    Post(PointerEventKind::Down, SlotCentre(2, 300));
    engine::Engine::Step();
    // The last backpack slot ends at x = 370 and y = 350, so a release at (780, 580) has no target
    // and the pistol must remain in slot 2.
    Post(PointerEventKind::Move, {780, 580});
    engine::Engine::Step();
    Post(PointerEventKind::Up, {780, 580});
    engine::Engine::Step();
    EXPECT_EQ(Backpack()->GetPositionOfItem(pistol), 2);
}

TEST_F(ItemInterfaceTest, ADropMovesStacksOrTradesWhatEachContainerAccepts) {
    ItemContainerInterface* pouch = MakeContainerView("Pouch", 100);
    ItemContainerInterface* backpack = MakeContainerView("Backpack", 300);
    Attach();
    const auto pouchSlot = [&](int i) -> ItemSlotInterface& { return *pouch->SlotInterfaces()[i].Get(); };
    const auto packSlot = [&](int i) -> ItemSlotInterface& { return *backpack->SlotInterfaces()[i].Get(); };
    (*Backpack())[0]->SetItem(Make("Rounds", 25));
    (*Backpack())[1]->SetItem(Make("Pistol"));
    (*AmmoPouch())[0]->SetItem(Make("Rounds", 10));

    // TryMoveItem works on two slot views directly, without pointer or step, and returns whether
    // something moved. A refused move has to leave both slots as they were, since the checks that
    // follow build on it.
    EXPECT_FALSE(ItemDragHandler::TryMoveItem(packSlot(1), pouchSlot(1)))
        << "the pouch takes ammunition only";
    // 25 rounds meet 10 in a stack that holds 30, so 20 go over and 5 stay behind. A partial move
    // still counts as a success.
    EXPECT_TRUE(ItemDragHandler::TryMoveItem(packSlot(0), pouchSlot(0)));
    EXPECT_EQ((*AmmoPouch())[0]->Item()->CurrentStackSize(), 30) << "stacked up to the stack size";
    EXPECT_EQ((*Backpack())[0]->Item()->CurrentStackSize(), 5) << "the rest stays behind";
    EXPECT_FALSE(ItemDragHandler::TryMoveItem(packSlot(1), packSlot(1)));
    // Different items can only trade places, and a trade needs both containers to accept what they
    // would receive. The pouch refuses the pistol, so the rounds do not move either.
    EXPECT_FALSE(ItemDragHandler::TryMoveItem(pouchSlot(0), packSlot(1)))
        << "a trade needs the pouch to accept the pistol";
    // Within one container the trade goes through: the pistol goes to slot 0 and the 5 rounds to
    // slot 1, from where the next move takes them to the empty slot 2.
    EXPECT_TRUE(ItemDragHandler::TryMoveItem(packSlot(1), packSlot(0)));
    EXPECT_EQ((*Backpack())[0]->Item()->Name(), "Pistol");
    EXPECT_EQ((*Backpack())[1]->Item()->Name(), "Rounds");
    EXPECT_TRUE(ItemDragHandler::TryMoveItem(packSlot(1), packSlot(2)));
    EXPECT_FALSE((*Backpack())[1]->HasItem());
}

TEST(ItemWheelAngles, ThePointerPicksTheSegmentItLiesInWithHalvesToTheEvenOne) {
    struct Case {
        float clockwise;
        int slot;
    } cases[] = {{0, 0},      {270, 2},   {180, 4},   {90, 6},     {337.5f, 0},
                 {292.5f, 2}, {22.4f, 0}, {22.6f, 7}, {359.9f, 0}, {315, 1}};
    for (const Case& c : cases) EXPECT_EQ(ItemWheel::SlotAtAngle(c.clockwise, 8), c.slot) << c.clockwise;
    // With no segments the answer is -1, the same value LastHighlightedSlot gives when nothing is
    // lit.
    EXPECT_EQ(ItemWheel::SlotAtAngle(100, 0), -1);
}

class ItemWheelTest : public ItemInterfaceTest {
protected:
    ItemWheel* MakeWheel(int segments, const char* container = "Holster") {
        GameObject* root = engine::UiFactory::CreateObject("Wheel", &canvas->GetTransform(), {600, 600});
        // The root stays inactive until the name, panel and segments are set. MakeSlotObject
        // activates each segment, but none can wake under an inactive root, so the wheel and its
        // segments wake together at the SetActive(true) below.
        root->SetActive(false);
        wheel = root->AddComponent<ItemWheel>();
        wheel->m_ContainerName = container;
        wheel->m_Panel = root->AddComponent<Panel>();
        wheel->m_ItemNameText = engine::UiFactory::CreateText("Name", &root->GetTransform(), "");
        for (int i = 0; i < segments; ++i) {
            auto* slot = MakeSlotObject<UI_WheelSlot>("Segment", &root->GetTransform());
            slot->m_SelectionGraphic = engine::UiFactory::CreateImage("Selection", &slot->GetTransform());
        }
        root->SetActive(true);
        // Each request to equip is recorded and granted, so the list shows both whether the wheel
        // asked and for which item.
        player->EquipItem.SetTryer({this, [](ItemWheelTest& test, const SaveableItemPtr& item, const bool&) {
                                        test.equipped.push_back(item);
                                        return true;
                                    }});
        return wheel;
    }
    // One event changes the key, and it stays that way until the opposite call. Tests use this to
    // keep the key down while other conditions change.
    void HoldKey(bool down) {
        engine::Input::Push(engine::InputEvent::Key(down, engine::KeyCode::Q));
        engine::Engine::Step();
    }
    // Relative motion counts for the frame it arrives in, so it is pushed again before each step.
    // Over the default 60 frames a motion of 10 adds up to 600, enough for a new direction to
    // replace the one before it.
    void MoveMouse(Vector2 motion, int frames = 60) {
        for (int i = 0; i < frames; ++i) {
            engine::Input::Push(engine::InputEvent::MouseRelative(motion));
            engine::Engine::Step();
        }
    }
    ItemWheel* wheel = nullptr;
    std::vector<SaveableItemPtr> equipped;
};

TEST_F(ItemWheelTest, MovingTheMouseLightsTheSegmentInThatDirection) {
    MakeWheel(8);
    manager->AttachToPlayer(*player);
    HoldKey(true);
    ASSERT_TRUE(manager->ItemWheel.Active());
    EXPECT_TRUE(player->ViewLocked.Get());
    // Positive y is up. A quarter turn is two of the eight segments, so up, left, down and right
    // give 0, 2, 4 and 6. The wheel stays open throughout, so each motion has to outweigh the
    // previous one.
    const struct {
        Vector2 motion;
        int slot;
    } moves[] = {{{0, 10}, 0}, {{-10, 0}, 2}, {{0, -10}, 4}, {{10, 0}, 6}};
    for (const auto& move : moves) {
        MoveMouse(move.motion);
        EXPECT_EQ(wheel->LastHighlightedSlot(), move.slot);
        EXPECT_TRUE(wheel->WheelSlots()[move.slot]->m_SelectionGraphic->Enabled());
    }
    EXPECT_FALSE(wheel->WheelSlots()[0]->m_SelectionGraphic->Enabled()) << "an old highlight goes out";
}

TEST_F(ItemWheelTest, ClosingEquipsTheLitItemButNotWithinTheCooldown) {
    MakeWheel(8);
    SaveableItemPtr pistol = Make("Pistol");
    (*Holster())[1]->SetItem(pistol);
    // Putting the pistol into the holster may itself lead to a request to equip, so the record is
    // emptied before the wheel is used.
    equipped.clear();
    manager->AttachToPlayer(*player);
    HoldKey(true);
    MoveMouse({-10, 10}, 5);  // towards segment 1, upper left
    EXPECT_EQ(wheel->LastHighlightedSlot(), 1);
    EXPECT_EQ(wheel->m_ItemNameText->GetText(), "Pistol");
    // The key goes up only a few frames after opening. The refusal is not final: with the key
    // still up, the wheel closes once the time is over, without a second key event.
    HoldKey(false);
    EXPECT_TRUE(manager->ItemWheel.Active()) << "closing within 0.25 s of opening is refused";
    engine::Engine::StepSeconds(0.25f);
    EXPECT_FALSE(manager->ItemWheel.Active());
    EXPECT_FALSE(player->ViewLocked.Get());
    ASSERT_FALSE(equipped.empty());
    EXPECT_EQ(equipped.back(), pistol);
    EXPECT_EQ(Holster()->SelectedSlot(), 1);
    EXPECT_EQ(wheel->LastSelectedSlot(), 1);
}

TEST_F(ItemWheelTest, ClosingWithNothingLitEquipsNothing) {
    MakeWheel(8);
    manager->AttachToPlayer(*player);
    HoldKey(true);  // no mouse motion: nothing is lit
    // 0.3 s is longer than the 0.25 s cooldown, so closing is allowed and only the missing
    // highlight keeps the wheel from equipping.
    engine::Engine::StepSeconds(0.3f);
    HoldKey(false);
    EXPECT_FALSE(manager->ItemWheel.Active());
    EXPECT_TRUE(equipped.empty());

    engine::Engine::StepSeconds(0.3f);
    // In this state the upward motion that would otherwise light segment 0 lights nothing. The
    // wait before it keeps the cooldown from deciding the result.
    wheel->SetItemWheelState(ItemWheel::ItemWheelState::InsertItems);
    HoldKey(true);
    MoveMouse({0, 10}, 3);
    EXPECT_EQ(wheel->LastHighlightedSlot(), -1) << "inserting items lights nothing";
    engine::Engine::StepSeconds(0.3f);
    HoldKey(false);
    EXPECT_TRUE(equipped.empty());
}

TEST_F(ItemWheelTest, AWheelMapsOnlyTheSegmentsItHasAndRefusesWithoutHolsterOrSegments) {
    {
        SCOPED_TRACE("a holster larger than the wheel");
        // One segment faces a holster with at least two slots, so attaching must stop at the
        // smaller of the two counts.
        MakeWheel(1);
        (*Holster())[1]->SetItem(Make("Pistol"));  // no segment shows slot 1
        manager->AttachToPlayer(*player);
        HoldKey(true);
        EXPECT_TRUE(manager->ItemWheel.Active());
    }
    // Each round first releases the key and sees the wheel closed, so that the later refusal
    // belongs to the new wheel. The first round has eight segments but no container of that name;
    // the second has the container but no segments.
    for (const auto& [segments, container] : {std::pair{8, "Missing"}, std::pair{0, "Holster"}}) {
        SCOPED_TRACE(container);
        engine::Engine::StepSeconds(0.3f);
        HoldKey(false);
        ASSERT_FALSE(manager->ItemWheel.Active());
        engine::DestroyImmediate(&wheel->GetGameObject());
        MakeWheel(segments, container);
        // The manager was attached before this wheel existed, so the wheel is told of the
        // attachment by hand.
        wheel->OnAttachment();
        engine::Engine::StepSeconds(0.3f);
        HoldKey(true);
        EXPECT_FALSE(manager->ItemWheel.Active());
        EXPECT_FALSE(player->ViewLocked.Get());
    }
}

TEST_F(ItemWheelTest, AimingOrHealingKeepsTheWheelShut) {
    MakeWheel(8);
    manager->AttachToPlayer(*player);
    player->Aim.ForceStart();
    HoldKey(true);
    EXPECT_FALSE(manager->ItemWheel.Active());
    // The key has been down since HoldKey and no new key event follows. Once neither aiming nor
    // healing is active the wheel opens in the next step, so the held key counts and not the
    // moment it was pressed.
    player->Aim.ForceStop();
    player->Healing.ForceStart();
    engine::Engine::Step();
    EXPECT_FALSE(manager->ItemWheel.Active());
    player->Healing.ForceStop();
    engine::Engine::Step();
    EXPECT_TRUE(manager->ItemWheel.Active());
}

TEST_F(ItemWheelTest, SegmentsLieOnACircleTurnedOutwards) {
    MakeWheel(8);
    wheel->PositionSlots();
    // Segment 6 of 8 lies 270 degrees counter-clockwise from the top, which is straight to the
    // right: the full radius of 255 in x and nothing in y.
    const auto* right = engine::RectTransform::Of(wheel->WheelSlots()[6]->GetGameObject());
    EXPECT_NEAR(right->AnchoredPosition().x, 255.0f, 1e-3f);
    EXPECT_NEAR(right->AnchoredPosition().y, 0.0f, 1e-3f);
    engine::Engine::Step();
    // The segment's own up points away from the centre (to the right) and its icon stands upright.
    engine::Vector2 corners[4];
    // The corners run bottom-left, top-left, top-right, bottom-right as seen from the segment
    // itself. Turned a quarter clockwise, its top edge is vertical on screen and has an x
    // difference of about 0, hence the loose bound of -1.
    right->GetScreenCorners(corners);
    EXPECT_GT(corners[2].x - corners[1].x, -1.0f);
    const engine::Vector2 up = corners[1] - corners[0];  // bottom-left to top-left
    EXPECT_GT(up.x, 0.0f);
    EXPECT_NEAR(up.y, 0.0f, 1e-3f);
    engine::Vector2 icon[4];
    // The icon is a child of the turned segment, so its left edge is vertical on screen only if
    // the icon has been turned back by the same angle.
    engine::RectTransform::Of(wheel->WheelSlots()[6]->m_Icon->GetGameObject())->GetScreenCorners(icon);
    EXPECT_NEAR(icon[1].x - icon[0].x, 0.0f, 1e-3f);
    EXPECT_GT(icon[1].y - icon[0].y, 0.0f);
}

}  // namespace
}  // namespace Vardex::UserInterface
