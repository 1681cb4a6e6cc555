// The framework's interface drawn by the renderer offscreen over a small room: the HUD, the inventory
// with an item being dragged, and the item wheel open over the holster. Each picture is kept beside the
// test binary and checked at a few known places.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cmath>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/EngineSystems.h"
#include "engine/platform/WindowedPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "framework/core/Player.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemPickup.h"
#include "framework/ui/FPSCounter.h"
#include "framework/ui/HealsDisplayer.h"
#include "framework/ui/ItemContainerInterface.h"
#include "framework/ui/ItemDragHandler.h"
#include "framework/ui/ItemWheel.h"
#include "framework/ui/MessageDisplayer.h"
#include "framework/ui/PlayerVitalsGUI.h"
#include "framework/ui/UIManager.h"

namespace Vardex::UserInterface {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Transform;
using engine::UiFactory;
using engine::Vector2;

// Builds a scene in code, runs it offscreen for a fixed number of frames and compares single
// pixels of the picture with the colours that went in. Take starts the engine and loads
// BuildScene, which paints the icons and sets up room, player and canvas. It also leaves a
// PictureDirector, whose Start fills the inventory and then attaches the interface. A script
// supplies mouse and key events at given frames. The points the tests probe follow from the sizes
// and offsets in the builders, on a 1280 by 720 picture, so moving a piece means moving its probe
// too.
constexpr Color kPanel{0.07f, 0.08f, 0.1f, 0.86f};
constexpr Color kCell{0.2f, 0.22f, 0.26f, 1.0f};
constexpr Color kLit{1.0f, 0.75f, 0.2f, 1.0f};

// --- Icons: flat silhouettes painted into small textures, one look per kind of item.
struct Painter {
    // The size of 64 is repeated in the loops below and in the sprite PaintIcon creates, so it has
    // to change in all of them together. The pixels start with alpha 0, which leaves the slot
    // visible around the painted shapes.
    std::shared_ptr<engine::Texture2D> texture = std::make_shared<engine::Texture2D>(64, 64);
    Painter() {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, Color{1, 1, 1, 0});
    }
    // The upper bounds are exclusive: Box(6, 34, 42, 44) covers 36 by 10 pixels. Nothing is
    // clipped here, so callers keep the corners within 0 to 64. Later shapes overwrite earlier
    // ones, so the order of calls is the layering.
    void Box(int x0, int y0, int x1, int y1, Color c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) texture->SetPixel(x, y, c);
    }
    // Each pixel is measured from its centre, hence the 0.5. Only pixels of the texture are
    // visited, so a disc may reach over the edge.
    void Disc(float cx, float cy, float r, Color c) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (std::hypot(x + 0.5f - cx, y + 0.5f - cy) <= r) texture->SetPixel(x, y, c);
    }
    void Slash(int width, Color c) {  // a blade from bottom-left to top-right
        // In each column x from 9 to 57 the rows from x - width to x + width are painted, so a
        // width of 4 gives a band 9 pixels high.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (std::abs(x - y) <= width && x > 8 && x < 58) texture->SetPixel(x, y, c);
    }
};

// The category picks the silhouette and the name adds the details; where no listed category
// matches, the name alone decides. An item that matches nothing falls through to the last shape,
// so it still gets a visible icon.
std::shared_ptr<engine::Sprite> PaintIcon(const ItemData& data) {
    Painter p;
    const std::string& category = data.Category();
    const Color metal{0.78f, 0.8f, 0.84f, 1.0f};
    const std::string& name = data.Name();
    if (category == "Guns") {
        // A gun whose name is not listed gets the long, thin body, 54 by 10 pixels from x = 6 to
        // 60. The pistol's ends at 42.
        const int length = name == "Pistol" ? 36 : name == "Grenade Launcher" ? 44 : 54;
        const int thickness = name == "Shotgun" || name == "Grenade Launcher" ? 14 : 10;
        p.Box(6, 34, 6 + length, 34 + thickness, metal);                                    // barrel and body
        p.Box(10, 18, 20, 36, metal);                                                       // grip
        if (name == "Assault Rifle") p.Box(28, 22, 36, 34, metal);                          // magazine
        if (name == "Crossbow") p.Box(50, 16, 56, 62, Color{0.55f, 0.35f, 0.2f, 1.0f});     // the bow
        if (name == "Grenade Launcher") p.Disc(30, 32, 9, Color{0.35f, 0.5f, 0.3f, 1.0f});  // drum
    } else if (category == "Melee") {
        p.Slash(4, metal);
        p.Box(6, 6, 18, 18, Color{0.55f, 0.35f, 0.2f, 1.0f});  // handle
    } else if (category == "Unarmed") {
        p.Disc(32, 30, 18, Color{0.85f, 0.65f, 0.5f, 1.0f});
    } else if (category == "Ammunition") {
        const Color brass{0.9f, 0.72f, 0.3f, 1.0f};
        // The three rounds start at x = 10, 26 and 42. At a width of 14 the last one ends at 56
        // and 2 pixels stay clear between neighbours.
        const int width = name == "12 Gauge Shells" || name == "40mm Grenades" ? 14 : 10;
        const Color tip = name == "12 Gauge Shells" ? Color{0.8f, 0.2f, 0.15f, 1.0f} : brass;
        for (int i = 0; i < 3; ++i) {
            // The case is painted in the tip colour, then brass goes over its lowest 6 rows and a
            // disc rounds the top. For i = 1 and a width of 10 the box covers x from 26 to 36 and
            // the disc of radius 5 sits at (31, 40).
            p.Box(10 + i * 16, 10, 10 + i * 16 + width, 40, tip);
            p.Box(10 + i * 16, 10, 10 + i * 16 + width, 16, brass);
            p.Disc(10.0f + i * 16.0f + width / 2.0f, 40.0f, width / 2.0f, tip);
        }
    } else if (category == "Heals") {
        const Color red{0.9f, 0.2f, 0.2f, 1.0f};
        // Painted before the cross, which would otherwise be covered. The case starts at x = 6 and
        // the cross at 14; the inventory test probes the white margin between them.
        if (name == "Medkit") p.Box(6, 10, 58, 54, Color::white);
        p.Box(24, 14, 40, 50, red);
        p.Box(14, 24, 50, 40, red);
    } else if (category == "Throwables") {
        p.Disc(30, 28, 20, Color{0.35f, 0.5f, 0.3f, 1.0f});
        p.Box(26, 46, 38, 56, metal);
    } else if (category == "Tools") {
        p.Box(8, 26, 40, 38, metal);
        p.Box(40, 20, 56, 44, Color{1.0f, 0.95f, 0.6f, 1.0f});
    } else if (name == "Canned Food") {
        p.Box(16, 10, 48, 52, Color{0.75f, 0.3f, 0.25f, 1.0f});
        p.Box(16, 24, 48, 38, Color::white);  // label
    } else if (name == "Batteries") {
        for (int i = 0; i < 2; ++i) {
            p.Box(14 + i * 20, 8, 30 + i * 20, 48, Color{0.2f, 0.2f, 0.22f, 1.0f});
            p.Box(14 + i * 20, 36, 30 + i * 20, 48, Color{0.95f, 0.7f, 0.15f, 1.0f});
            p.Box(19 + i * 20, 48, 25 + i * 20, 54, metal);
        }
    } else if (name == "Scrap Metal") {
        p.Box(8, 10, 36, 30, Color{0.5f, 0.52f, 0.55f, 1.0f});
        p.Box(26, 24, 56, 40, metal);
        p.Box(14, 34, 32, 54, Color{0.6f, 0.45f, 0.35f, 1.0f});
    } else {
        p.Disc(32, 32, 22, Color{0.85f, 0.75f, 0.35f, 1.0f});
        p.Disc(32, 32, 15, Color::white);
        p.Box(31, 32, 33, 46, Color::black);  // the watch hands
        p.Box(31, 31, 42, 33, Color::black);
    }
    p.texture->Apply();
    return engine::Sprite::Create(data.Name(), p.texture, 64.0f, 64.0f);
}

// --- The room behind the interface.
void AddMesh(const char* name, engine::MeshPtr mesh, Color color, engine::Vector3 position,
             engine::Vector3 scale = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetLocalScale(scale);
    go->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    // Each call makes a material of its own, so changing the colour of one object does not touch
    // another.
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        std::make_shared<engine::Material>(std::string(name) + " material", color));
}

void BuildRoom() {
    // The camera stands at z = -4 and looks towards positive z. The objects stand between it and
    // the wall at z = 6, which closes off the background.
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition({0.0f, 1.7f, -4.0f});
    cam->GetTransform().LookAt({0.3f, 1.2f, 2.0f});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = Color{0.42f, 0.5f, 0.58f, 1.0f};
    camera->fieldOfView = 60.0f;
    GameObject* sun = GameObject::Create("Sun");
    sun->GetTransform().SetEulerAngles({50.0f, -30.0f, 0.0f});
    sun->AddComponent<engine::Light>(engine::LightType::Directional)->intensity = 1.1f;
    AddMesh("Floor", engine::PrimitiveMeshes::Plane(20.0f, 4), Color{0.36f, 0.34f, 0.3f, 1.0f}, {0, 0, 4});
    AddMesh("Wall", engine::PrimitiveMeshes::Cube(), Color{0.55f, 0.52f, 0.46f, 1.0f}, {0, 2, 6},
            {12, 4, 0.3f});
    AddMesh("Crate", engine::PrimitiveMeshes::Cube(), Color{0.55f, 0.4f, 0.22f, 1.0f}, {-1.6f, 0.5f, 2.5f});
    // The heights fit cubes of side 1: the lower crate is centred at 0.5 and ends at 1.0, and this
    // one, scaled to 0.8 and centred at 1.4, starts at 1.0. The barrel, 1.2 high and centred at
    // 0.6, stands on the floor.
    AddMesh("Crate 2", engine::PrimitiveMeshes::Cube(), Color{0.5f, 0.37f, 0.2f, 1.0f}, {-1.4f, 1.4f, 2.7f},
            {0.8f, 0.8f, 0.8f});
    AddMesh("Barrel", engine::PrimitiveMeshes::Cube(), Color{0.7f, 0.15f, 0.12f, 1.0f}, {1.8f, 0.6f, 3.0f},
            {0.7f, 1.2f, 0.7f});
}

// --- The player: a holster, an ammunition pouch and a backpack, filled.
Vardex::Player* BuildPlayer() {
    GameObject* root = GameObject::Create("Player");
    // The object stays inactive until the containers are listed, so that the list is complete when
    // the inventory wakes.
    root->SetActive(false);
    auto* player = root->AddComponent<Vardex::Player>();
    auto* inventory = root->AddComponent<Inventory>();
    const auto container = [](const char* name, ItemContainerFlags flag, int size) {
        ContainerGenerator generator;
        generator.m_Name = name;
        generator.m_Flag = flag;
        generator.m_Size = size;
        return generator;
    };
    // The names are the link to the rest: FillInventory and the views find the containers by them.
    // The holster's 8 slots match the wheel's eight segments, and the backpack's 12 make two rows
    // of six.
    inventory->m_InitialContainers = {container("Holster", ItemContainerFlags::Hotbar, 8),
                                      container("Pouch", ItemContainerFlags::AmmoPouch, 4),
                                      container("Backpack", ItemContainerFlags::Storage, 12),
                                      container("Medical", ItemContainerFlags::Storage, 3)};
    root->SetActive(true);
    return player;
}

void FillInventory(Inventory* inventory) {
    // An entry's position in the list is its slot number, so a list must not be longer than its
    // container. The name has to be one from BuildPlayer, since the container found is used
    // straight away.
    const auto fill = [&](const char* name, std::initializer_list<std::pair<const char*, int>> items) {
        ItemContainerPtr target = inventory->GetContainerWithName(name);
        int slot = 0;
        for (const auto& [item, count] : items) {
            // A null or empty name adds nothing, but the slot number still moves on, so the fourth
            // backpack entry, the batteries, lands in slot 3 whatever comes before it.
            if (item && *item)
                target->AddToSlot(*(*target)[slot], *ItemDatabase::Default()->GetItemData(item), count,
                                  nullptr);
            ++slot;
        }
    };
    fill("Holster", {{"Pistol", 1},
                     {"Assault Rifle", 1},
                     {"Shotgun", 1},
                     {"Machete", 1},
                     {"Frag Grenade", 3},
                     {"Flashlight", 1},
                     {"Crossbow", 1}});
    fill("Pouch", {{"9mm Rounds", 24}, {"5.56 Rounds", 60}, {"12 Gauge Shells", 16}});
    fill("Backpack", {{"Canned Food", 2},
                      {"Scrap Metal", 5},
                      {"", 0},
                      {"Batteries", 4},
                      {"Bandage", 2},
                      {"", 0},
                      {"Gold Watch", 1}});
    fill("Medical", {{"Bandage", 3}, {"Medkit", 1}});
}

// Once every object is awake: fills the inventory, attaches the interface and sets the player's state.
class PictureDirector : public engine::Behaviour {
public:
    engine::Ref<UIManager> m_Manager;
    engine::Ref<Vardex::Player> m_Player;
    void Start() override {
        Vardex::Player* player = m_Player.Get();
        // Filling comes before attaching, so the views find the items in place when they are
        // linked to their containers.
        FillInventory(player->Inventory());
        // Only the wheel picture has a wheel, so finding none is normal for the other two.
        if (auto* wheel = engine::FindFirstObjectByType<ItemWheel>()) wheel->PositionSlots();
        m_Manager->AttachToPlayer(*player);
        // At 72 percent the 268 pixel health bar ends about 193 pixels along, between the two
        // points the HUD test probes at 100 and 250.
        player->Health.Set(72.0f);
        player->Stamina.Set(45.0f);
        ItemPickup::MessagePushed.Send("Picked up Crossbow", Color{0, 0, 0, 0}, 16);
        ItemPickup::MessagePushed.Send("Picked up 12 Gauge Shells x 16", Color{0, 0, 0, 0}, 16);
    }
};

// --- Interface pieces.
Image* Box(const char* name, Transform* parent, Color color, Vector2 size, Vector2 anchor, Vector2 position) {
    // Anchor and pivot are the same point, so the position is the distance from that point of the
    // parent to the same point of the box. An anchor of {1, 0} with {-20, 20} puts the lower right
    // corner 20 pixels in from the right and 20 up.
    Image* image = UiFactory::CreateImage(name, parent, color, size);
    RectTransform* rect = RectTransform::Of(image->GetGameObject());
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    // Panels and bars made here let the pointer through, so they do not take hovering or presses
    // away from the slots.
    image->raycastTarget = false;
    return image;
}

Text* Label(const char* name, Transform* parent, std::string text, float size, Vector2 box, Vector2 anchor,
            Vector2 position, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter) {
    // Two placements work together: the anchor places the box as in Box above, and the alignment
    // places the text inside that box.
    Text* label = UiFactory::CreateText(name, parent, std::move(text), size, box);
    RectTransform* rect = RectTransform::Of(label->GetGameObject());
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

// A slot view: a cell that takes the pointer, its icon and its stack count. The wheel's segments keep their
// visible parts under a child named "Icon", which the wheel turns back upright.
template <class T>
T* SlotTemplate(Transform* parent, float size) {
    // The cell is the piece that takes the pointer. The images and the text above it give up
    // raycasts, so hovering, pressing and dropping reach the slot component that sits on the cell.
    Image* cell = UiFactory::CreateImage("Slot", parent, kCell, {size, size});
    GameObject& go = cell->GetGameObject();
    go.SetActive(false);
    auto* slot = go.AddComponent<T>();
    slot->m_Transition.NormalColor = Color{0.85f, 0.85f, 0.85f, 1.0f};
    // The colours tint the cell, and a factor above 1 makes a hovered cell brighter than kCell
    // itself: red 0.2 becomes 0.26, against 0.17 at rest. The inventory test asks for a gap of
    // more than 0.05.
    slot->m_Transition.HighlightedColor = Color{1.3f, 1.3f, 1.3f, 1.0f};
    slot->m_Transition.PressedColor = Color{0.6f, 0.6f, 0.6f, 1.0f};
    slot->m_NormalStackColor = Color::white;
    slot->m_HighlightStackColor = kLit;
    Transform* holder = &go.GetTransform();
    if constexpr (std::is_same_v<T, UI_WheelSlot>) {
        cell->color = Color{0, 0, 0, 0};  // the segment's own rectangle turns; only its upright parts show
        holder = &UiFactory::CreateObject("Icon", holder, {size, size})->GetTransform();
        // Siblings are drawn in order, so the selection goes in before the backing and shows only
        // where it sticks out. At size 110 it is 122 wide, which leaves a frame of 6 pixels on
        // each side.
        slot->m_SelectionGraphic =
            UiFactory::CreateImage("Selection", holder, Color::white, {size + 12, size + 12});
        slot->m_SelectionGraphic->raycastTarget = false;
        Image* backing = UiFactory::CreateImage("Backing", holder, kCell, {size, size});
        backing->raycastTarget = false;
    }
    // Sizes scale with the slot: at 80 the picture is 56 wide and the count's box is 72 by 24 in
    // the lower right corner.
    slot->m_Icon = UiFactory::CreateImage("Picture", holder, Color::white, {size * 0.7f, size * 0.7f});
    slot->m_Icon->raycastTarget = false;
    slot->m_Icon->preserveAspect = true;
    slot->m_Stack = Label("Stack", holder, "", size * 0.24f, {size - 8, size * 0.3f}, {1, 0}, {-4, 2},
                          engine::TextAnchor::LowerRight);
    go.SetActive(true);
    return slot;
}

// A titled grid of one player container's slots.
void ContainerPanel(Transform* parent, const char* title, const char* container, int columns,
                    Vector2 position) {
    // The position is the title's upper left corner, counted from the upper left of the parent.
    // The grid starts 34 below it, clear of the title's height of 28.
    Text* heading =
        Label("Title", parent, title, 20, {400, 28}, {0, 1}, position, engine::TextAnchor::MiddleLeft);
    heading->color = Color{0.85f, 0.88f, 0.92f, 1.0f};
    GameObject* grid = UiFactory::CreateObject(container, parent, {columns * 86.0f, 200.0f});
    RectTransform* rect = RectTransform::Of(*grid);
    rect->SetAnchors({0, 1}, {0, 1});
    rect->SetPivot({0, 1});
    rect->SetAnchoredPosition(position + Vector2{0, -34});
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    // Cells and spacing give a pitch of 86 pixels. The backpack's grid begins at screen (284,
    // 280), so its slot 1 is centred at x = 284 + 86 + 40 = 410 and y = 240, the point where the
    // drag script presses.
    layout->cellSize = {80, 80};
    layout->spacing = {6, 6};
    layout->constraint = engine::GridConstraint::FixedColumnCount;
    layout->constraintCount = columns;
    grid->SetActive(false);
    auto* view = grid->AddComponent<ItemContainerInterface>();
    view->m_ContainerName = container;
    view->m_SlotsParent = &grid->GetTransform();
    // The template is a child of the grid like the slots made from it. Left active it would take
    // the first cell and push each slot one place on.
    view->m_DisableTemplateAfterGen = true;
    grid->SetActive(true);
    // The view is already awake; it needs the template by the time the director attaches the
    // manager.
    view->m_SlotTemplate = SlotTemplate<ItemSlotInterface>(&grid->GetTransform(), 80);
}

void BuildInventory(Transform* canvas) {
    // Centred in the picture, the panel has its upper left corner at (260, 640) on screen, and the
    // offsets of the containers below count from there.
    Image* panel = Box("Inventory", canvas, kPanel, {760, 560}, {0.5f, 0.5f}, {0, 0});
    Transform* root = &panel->GetTransform();
    Label("Heading", root, "INVENTORY", 26, {700, 40}, {0, 1}, {24, -14}, engine::TextAnchor::MiddleLeft)
        ->color = kLit;
    ContainerPanel(root, "Holster", "Holster", 8, {24, -66});
    ContainerPanel(root, "Ammunition", "Pouch", 4, {24, -196});
    ContainerPanel(root, "Medical", "Medical", 3, {420, -196});
    ContainerPanel(root, "Backpack", "Backpack", 6, {24, -326});
    UiFactory::CreateObject("Drag and drop", root)->AddComponent<ItemDragHandler>();
}

void BuildWheel(Transform* canvas) {
    GameObject* root = UiFactory::CreateObject("Item Wheel", canvas, {720, 720});
    // Inactive while panel, texts and segments are wired, so the wheel wakes with all eight
    // segments in place.
    root->SetActive(false);
    auto* group = root->AddComponent<engine::CanvasGroup>();
    auto* panel = root->AddComponent<Panel>();
    panel->m_CanvasGroup = group;
    auto* wheel = root->AddComponent<ItemWheel>();
    wheel->m_Panel = panel;
    wheel->m_ContainerName = "Holster";
    // Straight up from the centre, a cell of 110 at this distance reaches 285 and its frame 291,
    // inside the 360 that the root allows.
    wheel->m_RadialDistance = 230.0f;
    Box("Disc", &root->GetTransform(), kPanel, {190, 190}, {0.5f, 0.5f}, {0, 0});
    // The needle draws nothing itself; it carries the tip 120 pixels above its own centre. Turning
    // the needle therefore moves the tip around the outside of the disc, whose edge is 95 from the
    // centre.
    GameObject* needle = UiFactory::CreateObject("Needle", &root->GetTransform(), {10, 10});
    wheel->m_WheelArrow = RectTransform::Of(*needle);
    Box("Tip", &needle->GetTransform(), kLit, {18, 18}, {0.5f, 0.5f}, {0, 120});
    wheel->m_ItemNameText = Label("Name", &root->GetTransform(), "", 24, {180, 34}, {0.5f, 0.5f}, {0, 22});
    wheel->m_ItemNameText->color = kLit;
    wheel->m_DescriptionText =
        Label("Description", &root->GetTransform(), "", 14, {170, 60}, {0.5f, 0.5f}, {0, -26});
    wheel->m_DescriptionText->color = Color{0.85f, 0.88f, 0.92f, 1.0f};
    for (int i = 0; i < 8; ++i) {
        UI_WheelSlot* slot = SlotTemplate<UI_WheelSlot>(&root->GetTransform(), 110);
        // At rest the frame has more blue than red, a difference of -0.15, while for kLit red
        // exceeds blue by 0.8. The wheel test tells the two apart by this difference.
        slot->m_SelectionGraphicColor = Color{0.55f, 0.6f, 0.7f, 1.0f};
        slot->m_SelectionGraphicHighlightedColor = kLit;
    }
    root->SetActive(true);
    // Panels start hidden; the wheel's panel only lets its group show while open.
    panel->VisibilityChanged.AddListener(
        [group](const bool& visible) { group->SetAlpha(visible ? 1.0f : 0.0f); });
    // The listener acts on a change of visibility, so the state before the first change is set
    // here.
    group->SetAlpha(0.0f);
}

void BuildHud(Transform* canvas) {
    // Crosshair: four short bars around the centre.
    for (const auto& [x, y, w, h] : {std::array{-18.f, 0.f, 14.f, 3.f}, std::array{18.f, 0.f, 14.f, 3.f},
                                     std::array{0.f, -18.f, 3.f, 14.f}, std::array{0.f, 18.f, 3.f, 14.f}})
        Box("Crosshair", canvas, Color::white, {w, h}, {0.5f, 0.5f}, {x, y});
    // Vitals, bottom left.
    auto* vitals = UiFactory::CreateObject("Vitals", canvas)->AddComponent<PlayerVitalsGUI>();
    Box("Vitals backing", canvas, kPanel, {300, 64}, {0, 0}, {20, 20});
    // The backing has the same place and size as the fill and is made first, so it shows wherever
    // the fill has shrunk. The health bar at y = 56 covers 56 to 70, and the test probes its
    // middle at 63.
    const auto bar = [&](const char* name, Color color, float y) {
        Box("Bar backing", canvas, Color{0.15f, 0.15f, 0.17f, 1.0f}, {268, 14}, {0, 0}, {36, y});
        Image* fill = Box(name, canvas, color, {268, 14}, {0, 0}, {36, y});
        fill->type = engine::ImageType::Filled;
        fill->fillMethod = engine::FillMethod::Horizontal;
        return fill;
    };
    vitals->m_HealthBar = bar("Health", Color{0.85f, 0.2f, 0.2f, 1.0f}, 56);
    vitals->m_StaminaBar = bar("Stamina", Color{0.3f, 0.7f, 0.95f, 1.0f}, 32);
    // Heals, bottom right.
    Box("Heals backing", canvas, kPanel, {150, 64}, {1, 0}, {-20, 20});
    auto* heals = UiFactory::CreateObject("Heals", canvas)->AddComponent<HealsDisplayer>();
    heals->m_HealsContainerName = "Medical";
    // The cross is two bars: this upright one of 16 by 40 and a child of 40 by 16 centred on it,
    // so both move together.
    Image* cross = Box("Heal icon", canvas, Color{0.9f, 0.2f, 0.2f, 1.0f}, {16, 40}, {1, 0}, {-122, 32});
    Box("Heal icon bar", &cross->GetTransform(), Color{0.9f, 0.2f, 0.2f, 1.0f}, {40, 16}, {0.5f, 0.5f},
        {0, 0});
    heals->m_HealsAmountText = Label("Heals count", canvas, "", 26, {80, 40}, {1, 0}, {-36, 32});
    heals->m_HealsAmountText->color = Color::white;
    // Frame counter, top left.
    Text* fps = Label("FPS", canvas, "", 14, {100, 20}, {0, 1}, {16, -12}, engine::TextAnchor::MiddleLeft);
    fps->color = Color::white;
    fps->GetGameObject().AddComponent<FPSCounter>();
    // Messages, above the vitals.
    GameObject* column = UiFactory::CreateObject("Messages", canvas, {420, 140});
    RectTransform* rect = RectTransform::Of(*column);
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetPivot({0, 0});
    // The vitals panel ends at 20 + 64 = 84, so a column that starts at 100 stays clear of it.
    rect->SetAnchoredPosition({20, 100});
    auto* layout = column->AddComponent<engine::VerticalLayoutGroup>();
    // The layout leaves the height alone, so each line keeps its own 24 pixels and the lines
    // gather at the lower left.
    layout->childControlHeight = false;
    layout->childForceExpandHeight = false;
    layout->childAlignment = engine::TextAnchor::LowerLeft;
    GameObject* line = UiFactory::CreateObject("Message", &column->GetTransform(), {420, 24});
    line->AddComponent<engine::CanvasGroup>();
    Label("Text", &line->GetTransform(), "", 18, {420, 24}, {0, 0.5f}, {0, 0},
          engine::TextAnchor::MiddleLeft);
    auto* messages = column->AddComponent<MessageDisplayer>();
    messages->m_MessageTemplate = line;
}

// The HUD is part of each picture; the other two values add one more layer over it.
enum class Picture { Hud, Inventory, Wheel };

void BuildScene(Picture picture) {
    ItemDatabase* database = ItemDatabase::Default();
    ASSERT_NE(database, nullptr);
    // The icons are written into the shared default database before a view can ask for them.
    // TearDown resets that database, so the painted icons do not carry over into the next test.
    for (ItemCategory& category : database->m_Categories)
        for (ItemData& item : category.m_Items) item.m_Icon = PaintIcon(item);
    BuildRoom();
    Vardex::Player* player = BuildPlayer();
    engine::Canvas* canvas = UiFactory::CreateCanvas("Interface");
    auto* manager = canvas->GetGameObject().AddComponent<UIManager>();
    manager->m_Canvas = canvas;
    Transform* root = &canvas->GetTransform();
    BuildHud(root);
    // Built after the HUD under the same canvas, so it is drawn on top of it.
    if (picture == Picture::Inventory) BuildInventory(root);
    if (picture == Picture::Wheel) BuildWheel(root);
    // The references are set after AddComponent, which is early enough because the director first
    // reads them in Start.
    auto* director = GameObject::Create("Director")->AddComponent<PictureDirector>();
    director->m_Manager = manager;
    director->m_Player = player;
}

// One test takes one picture: Take runs the engine from start to end, and the decoded pixels stay
// with the fixture until it is destroyed.
class ItemInterfacePicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This must be set before SDL opens its video driver. The 64 by 64 platform only probes
        // for an OpenGL context and is not kept; without a context the tests are skipped instead
        // of failing.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!engine::WindowedPlatform::CreateOffscreen(64, 64)) GTEST_SKIP() << "no OpenGL context";
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("vardex-ui-pictures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        options.dataDir = (dir / "data").string();
        options.headless = true;
        // The last scripted event comes at frame 10, which leaves about 30 frames for colour
        // changes to settle.
        options.frames = 40;
    }
    void TearDown() override {
        // The quit request and the default database are static state that would otherwise carry
        // over into the next test of this process.
        engine::Application::ClearQuitRequest();
        ItemDatabase::ResetDefault();
        std::filesystem::remove_all(dir);
    }
    void Take(Picture picture, const char* file, std::string_view script) {
        // The picture is written outside dir, so it outlives TearDown.
        options.screenshot = std::string(DEADSTOP_UI_PICTURES) + "/" + file;
        engine::RegisterSystems();
        const int code = engine::Run(options, [&] {
            // The scene goes on the build list before it is loaded by its index 0, and the script
            // starts last, so its events meet a scene that has been built.
            engine::SceneManager::SetBuildList(
                {{"Pictures", [picture](engine::Scene&) { BuildScene(picture); }}});
            engine::SceneManager::LoadSceneImmediate(0);
            if (!script.empty()) engine::InputScriptPlayer::PlayText(script, file);
        });
        ASSERT_EQ(code, 0);
        int n = 0;
        // The 4 asks for RGBA whatever the file holds, and the factor 4 in At relies on that.
        pixels = stbi_load(options.screenshot.c_str(), &width, &height, &n, 4);
        ASSERT_NE(pixels, nullptr);
    }
    // RGB of a screen point (origin bottom-left) of the last picture.
    Color At(int x, int y) const {
        // Rows in the file run from the top, screen heights from the bottom. In a picture of 1280
        // by 720, (136, 63) lies in row 719 - 63 = 656, so i = (656 * 1280 + 136) * 4 = 3359264.
        const size_t i =
            (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return Color{pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, 1.0f};
    }
    static void ExpectNear(Color got, Color want, const char* what) {
        // The tolerance is about 15 of 255 levels per channel.
        EXPECT_NEAR(got.r, want.r, 0.06f) << what;
        EXPECT_NEAR(got.g, want.g, 0.06f) << what;
        EXPECT_NEAR(got.b, want.b, 0.06f) << what;
    }
    // Freeing null does nothing, so this also holds for a test that took no picture.
    ~ItemInterfacePicturesTest() override { stbi_image_free(pixels); }

    std::filesystem::path dir;
    engine::RunOptions options;
    stbi_uc* pixels = nullptr;
    int width = 0, height = 0;
};

// The health probes lie at 37 and 93 percent of the bar, on either side of the 72 that the
// director sets. The crosshair probe is the middle of the right bar, which covers 11 to 25 pixels
// from the centre.
TEST_F(ItemInterfacePicturesTest, TheHudShowsVitalsHealsAndMessages) {
    Take(Picture::Hud, "hud.png", "");
    ExpectNear(At(36 + 100, 63), Color{0.85f, 0.2f, 0.2f, 1.0f}, "health bar, filled part");
    ExpectNear(At(36 + 250, 63), Color{0.15f, 0.15f, 0.17f, 1.0f}, "health bar, empty part");
    ExpectNear(At(640 + 18, 360), Color::white, "crosshair");
}

// The script has no mouse_up, so the picture is taken in the middle of the drag.
TEST_F(ItemInterfacePicturesTest, TheInventoryShowsTheContainersAndTheItemBeingDragged) {
    // Press on the backpack's second slot (scrap metal) and drag it towards the empty third slot.
    Take(Picture::Inventory, "inventory.png", R"([
        {"frame": 5, "type": "mouse_move", "x": 410, "y": 240},
        {"frame": 6, "type": "mouse_down", "button": 0, "x": 410, "y": 240},
        {"frame": 8, "type": "mouse_move", "x": 440, "y": 236},
        {"frame": 10, "type": "mouse_move", "x": 478, "y": 226}])");
    // The medkit is in slot 1 of the medical grid, which covers x from 766 to 846, and its icon
    // runs from 778 to 834. x = 787 is about pixel 10 of the icon's 64, between the edge of the
    // case at 6 and the cross at 14.
    ExpectNear(At(787, 370), Color::white, "the medkit's icon, painted into its texture");
    // The drag stops at (478, 226), inside slot 2, which covers x from 456 to 536 and y from 200
    // to 280. Both probes sit near the top right of their cells, clear of the icons: one in slot
    // 2, the other in slot 4.
    const Color hovered = At(530, 275), plain = At(700, 275);
    EXPECT_GT(hovered.r, plain.r + 0.05f) << "the slot under the dragged picture takes the pointer";
}

// The key is not released, so the wheel is still open in the picture. The offset of 163 is 230 *
// sin 45, and 58 more to the left falls into the lit frame, between the cell's half width of 55
// and the frame's 61.
TEST_F(ItemInterfacePicturesTest, TheWheelLightsTheSegmentThePointerPointsAt) {
    // Hold the wheel key and move the mouse to the upper left: segment 1 (the assault rifle).
    Take(Picture::Wheel, "item-wheel.png", R"([
        {"frame": 3, "type": "key_down", "key": "Q"},
        {"frame": 6, "type": "mouse_move", "dx": -40, "dy": 40},
        {"frame": 7, "type": "mouse_move", "dx": -40, "dy": 40},
        {"frame": 8, "type": "mouse_move", "dx": -40, "dy": 40}])");
    // Segment 1 sits at 135 degrees, 230 pixels out: its lit frame shows beside its cell.
    ExpectNear(At(640 - 163 - 58, 360 + 163), kLit, "segment 1's frame");
    // This is the matching point on segment 0, 230 straight up and again 58 to the left, so it
    // also hits the frame and not the cell.
    const Color top = At(640 - 58, 360 + 230);
    EXPECT_LT(top.r - top.b, 0.2f) << "segment 0 is not lit";
}

}  // namespace
}  // namespace Vardex::UserInterface
