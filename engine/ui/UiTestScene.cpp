/*
 * Builds a page of sample widgets on one canvas. BuildUiTestScene makes the canvas, background,
 * title and status label, then calls Section for each panel and hands the returned content
 * transform to Widgets, Labels, Images or Layouts to fill. The status label must exist before
 * Widgets and Layouts run, because the button, the toggle and the drag box keep a Ref to it and
 * write their news there. The slider reports on a label of its own. Most positions go through
 * Place, where y is negative downward from a top anchor.
 */
#include "engine/ui/UiTestScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/TextFormat.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {
namespace {

const Color kPanel{0.17f, 0.19f, 0.24f, 1.0f};
const Color kAccent{0.95f, 0.62f, 0.1f, 1.0f};

// A box that follows the pointer dragging it and reports every pointer event on a label.
class DragBox : public Behaviour,
                public IPointerEnterHandler,
                public IPointerExitHandler,
                public IBeginDragHandler,
                public IDragHandler,
                public IEndDragHandler {
public:
    explicit DragBox(Text* report) : report_(report) {}
    void OnPointerEnter(PointerEventData& e) override { Report("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Report("exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Report("begin drag", e); }
    // Moves the box by the pointer's delta, added to where it stands now, so the grab point stays
    // under the pointer.
    void OnDrag(PointerEventData& e) override {
        RectTransform* rt = RectTransform::Of(GetGameObject());
        const Canvas* c = rt ? rt->GetCanvas() : nullptr;
        // The anchored position is in canvas units, so the delta is divided by the canvas scale:
        // at 1.5, a delta of 30 moves the box 20 units. Without a canvas the delta is used as it
        // is.
        const float scale = c ? c->AppliedScaleFactor() : 1.0f;
        if (rt) rt->SetAnchoredPosition(rt->AnchoredPosition() + e.delta / scale);
        Report("drag", e);
    }
    void OnEndDrag(PointerEventData& e) override { Report("end drag", e); }

private:
    void Report(const char* what, const PointerEventData& e) {
        // The label is looked up for each report; once it is gone, the box still drags but says
        // nothing.
        if (Text* t = report_.Get())
            t->SetText(std::string("Drag box: ") + what + " (pointer " + FormatInt(e.pointerId) + ")");
    }
    Ref<Text> report_;
};

// Puts both anchors and the pivot on one point, so `position` is the offset from that point of the
// parent to the same point of the rectangle, and `size` is its full size. With {0, 1} and {30,
// -70}, the top left corner lies 30 right of and 70 below the parent's. The object must already
// have a RectTransform.
RectTransform* Place(Component* c, Vector2 anchor, Vector2 position, Vector2 size) {
    RectTransform* rt = RectTransform::Of(c->GetGameObject());
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

RectTransform* Place(GameObject* go, Vector2 anchor, Vector2 position, Vector2 size) {
    return Place(&go->GetTransform(), anchor, position, size);
}

Text* Label(Transform* parent, std::string text, float size, Color color = Color::white) {
    // The box is 1.3 times the font size high, room for one line: size 20 gives 26. Longer texts
    // need a LayoutElement or a new size from the caller.
    Text* t = UiFactory::CreateText("Label", parent, std::move(text), size, {320, size * 1.3f});
    t->color = color;
    // Labels sit on top of buttons and boxes; as raycast targets they would catch the pointer in
    // place of the widget below.
    t->raycastTarget = false;
    return t;
}

// A white texture with a darker frame, for sliced images; and a two-tone strip for the aspect test.
std::shared_ptr<Sprite> FrameSprite() {
    // Only the frame is written below; the middle keeps the colour a new texture starts with.
    auto tex = std::make_shared<Texture2D>(16, 16);
    // Darkens columns and rows 0 to 2 and 13 to 15, three pixels on each side.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (x < 3 || y < 3 || x > 12 || y > 12) tex->SetPixel(x, y, Color(0.35f, 0.38f, 0.45f, 1.0f));
    tex->Apply();
    auto s = Sprite::Create("frame", tex, 16, 16);
    // One pixel more than the dark frame, so the frame lies wholly in the unstretched corners and
    // edges. A border under 3 would smear dark pixels into the middle.
    s->border = {4, 4, 4, 4};
    return s;
}

std::shared_ptr<Sprite> StripSprite() {
    auto tex = std::make_shared<Texture2D>(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) tex->SetPixel(x, y, x < 16 ? Color(0.2f, 0.6f, 1.0f, 1.0f) : kAccent);
    tex->Apply();
    return Sprite::Create("strip", tex, 32, 16);
}

std::shared_ptr<Sprite> WhiteSprite() {
    return Sprite::Create("white", std::make_shared<Texture2D>(4, 4), 4, 4);
}

// A titled panel at a place on the page; returns its content area.
Transform* Section(Transform* root, const std::shared_ptr<Sprite>& frame, const char* title, Vector2 at,
                   Vector2 size) {
    Image* panel = UiFactory::CreateImage(title, root, kPanel, size);
    panel->sprite = frame;
    panel->type = ImageType::Sliced;
    panel->raycastTarget = false;
    Place(panel, {0, 1}, at, size);
    Text* heading = Label(&panel->GetTransform(), title, 20, kAccent);
    // 14 units of margin on both sides: a panel 390 wide gets a heading of 362.
    Place(heading, {0, 1}, {14, -8}, {size.x - 28, 26});
    GameObject* content = UiFactory::CreateObject("Content", &panel->GetTransform());
    RectTransform* rt = RectTransform::Of(*content);
    // Stretch ties the size to the panel, so the size set below is a difference, not a length: a
    // 390 by 420 panel leaves 362 by 360. With a centred pivot, the shift of -20 splits the 60
    // units into 50 at the top, clear of the heading that ends at 34, and 10 at the bottom.
    rt->Stretch();
    rt->SetAnchoredPosition({0, -20});
    rt->SetSizeDelta({-28, -60});
    return &content->GetTransform();
}

void Widgets(Transform* area, Text* status) {
    auto* column = area->GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->spacing = 12;
    // With both height switches off, the column only stacks its children, and they keep the
    // heights given at creation, such as 44 for a button and 24 for the slider.
    column->childForceExpandHeight = false;
    column->childControlHeight = false;

    Button* press = UiFactory::CreateButton("Press", area, "Press me", {300, 44});
    // The count lives on the heap, so copies of the listener share it and the lambda can change it
    // without being mutable.
    auto clicks = std::make_shared<int>(0);
    press->onClick.AddListener(
        [status = Ref<Text>(status), clicks] {
            ++*clicks;
            if (status) status->SetText("Button presses: " + FormatInt(*clicks));
        },
        press);

    Button* locked = UiFactory::CreateButton("Locked", area, "Locked (not interactable)", {300, 44});
    locked->SetInteractable(false);

    Text* sliderLabel = Label(area, "Look sensitivity: 0.50", 18);
    Slider* slider = UiFactory::CreateSlider("Sensitivity", area, {300, 24});
    // Set before the listener is added, so this first value is not reported; the label's starting
    // text has to state the same 0.50.
    slider->SetValue(0.5f);
    slider->onValueChanged.AddListener(
        [label = Ref<Text>(sliderLabel)](float v) {
            if (label) label->SetText("Look sensitivity: " + FormatFixed(v, 2));
        },
        slider);

    Toggle* toggle = UiFactory::CreateToggle("Sound", area, "Sound on", {300, 28});
    if (Text* label = toggle->GetComponentInChildren<Text>()) label->color = Color::white;
    toggle->onValueChanged.AddListener(
        [status = Ref<Text>(status)](bool on) {
            if (status) status->SetText(on ? "Sound switched on" : "Sound switched off");
        },
        toggle);
}

void Labels(Transform* area) {
    auto* column = area->GetGameObject().AddComponent<VerticalLayoutGroup>();
    column->spacing = 6;
    column->childForceExpandHeight = false;
    Label(area, "Reward: 35", 22);
    // The three escaped bytes are one UTF-8 code point, U+221E, the infinity sign.
    Label(area, "12 / \xE2\x88\x9E", 22);
    Text* loading = Label(area, "Loading ...\n40%", 22);
    // The line feed makes two lines, and a Label box of size 22 is only 28.6 high.
    loading->GetGameObject().AddComponent<LayoutElement>()->preferredHeight = 56;
    Label(area, "Picked up <color=#FFAA00>Ammo</color>", 18);
    // The same kind of tag in capitals, to show that its case does not matter to the reader of
    // rich text.
    Label(area, "PICKED UP <COLOR=#55DD55>MEDKIT</COLOR>", 18);
    Text* wrapped = Label(area, "A long label wraps at the spaces of its rectangle's width.", 16,
                          Color(0.8f, 0.8f, 0.85f, 1.0f));
    // Room for two lines of size 16, at about 20.8 each.
    wrapped->GetGameObject().AddComponent<LayoutElement>()->preferredHeight = 44;
}

void Images(Transform* area, const std::shared_ptr<Sprite>& white, const std::shared_ptr<Sprite>& frame) {
    Image* plain = UiFactory::CreateImage("Plain", area, Color(0.3f, 0.75f, 0.4f, 1.0f), {90, 90});
    Place(plain, {0, 1}, {0, 0}, {90, 90});

    Image* radial = UiFactory::CreateImage("Radial", area, kAccent, {90, 90});
    radial->sprite = white;
    radial->type = ImageType::Filled;
    radial->fillMethod = FillMethod::Radial360;
    // Seven tenths of a full turn, 252 degrees.
    radial->SetFillAmount(0.7f);
    Place(radial, {0, 1}, {105, 0}, {90, 90});

    Image* sliced = UiFactory::CreateImage("Sliced", area, Color::white, {150, 90});
    sliced->sprite = frame;
    sliced->type = ImageType::Sliced;
    // The first row ends at 210 + 150 = 360, just inside the 362 units of the content area.
    Place(sliced, {0, 1}, {210, 0}, {150, 90});

    Image* back = UiFactory::CreateImage("HealthBack", area, Color(0.1f, 0.1f, 0.1f, 1.0f), {360, 22});
    Place(back, {0, 1}, {0, -110}, {360, 22});
    Image* health = UiFactory::CreateImage("Health", &back->GetTransform(), Color(0.85f, 0.15f, 0.15f, 1.0f));
    health->sprite = white;
    health->type = ImageType::Filled;
    health->fillMethod = FillMethod::Horizontal;
    health->SetFillAmount(0.6f);
    // Filling the whole back bar lets the fill amount alone set the visible length: 0.6 of 360 is
    // 216 units.
    RectTransform::Of(health->GetGameObject())->Stretch();

    Image* vertical = UiFactory::CreateImage("Stamina", area, Color(0.2f, 0.6f, 1.0f, 1.0f), {22, 80});
    vertical->sprite = white;
    vertical->type = ImageType::Filled;
    vertical->fillMethod = FillMethod::Vertical;
    vertical->SetFillAmount(0.3f);
    Place(vertical, {0, 1}, {0, -146}, {22, 80});

    Image* aspect = UiFactory::CreateImage("Aspect", area, Color::white, {120, 80});
    aspect->sprite = StripSprite();
    // The strip is 32 by 16, so in a box of 120 by 80 it is drawn 120 by 60. The faint AspectFrame
    // on the same rectangle shows the full box.
    aspect->preserveAspect = true;
    Place(aspect, {0, 1}, {40, -146}, {120, 80});
    Image* aspectFrame = UiFactory::CreateImage("AspectFrame", area, Color(1, 1, 1, 0.15f), {120, 80});
    aspectFrame->raycastTarget = false;
    Place(aspectFrame, {0, 1}, {40, -146}, {120, 80});

    Image* needle = UiFactory::CreateImage("Needle", area, kAccent, {70, 8});
    RectTransform* rt = Place(needle, {0, 1}, {250, -186}, {70, 8});
    // Must follow Place, which put the pivot on the top left corner. The needle now turns about
    // the middle of its left end.
    rt->SetPivot({0, 0.5f});
    needle->GetTransform().SetLocalEulerAngles({0, 0, 30});
}

void Layouts(Transform* area, Text* status) {
    GameObject* row = UiFactory::CreateObject("Row", area);
    Place(row, {0, 1}, {0, 0}, {360, 40});
    auto* h = row->AddComponent<HorizontalLayoutGroup>();
    h->spacing = 8;
    // The divisor is a float, so the blend runs 0, 0.25, 0.5, 0.75, 1; an integer 4 would give 0
    // for the first four cells.
    for (int i = 0; i < 5; ++i)
        UiFactory::CreateImage("Cell", &row->GetTransform(),
                               Color::Lerp(kAccent, Color(0.2f, 0.6f, 1.0f, 1.0f), i / 4.0f));

    GameObject* grid = UiFactory::CreateObject("Bullets", area);
    Place(grid, {0, 1}, {0, -52}, {360, 60});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {24, 24};
    g->spacing = {6, 6};
    // Up to 12 cells fit across: 4 + 12 * 24 + 11 * 6 = 358 of 360. The 18 bullets then need two
    // rows, 54 of the 60 units.
    g->padding.left = 4;
    for (int i = 0; i < 18; ++i)
        UiFactory::CreateImage("Bullet", &grid->GetTransform(), Color(0.9f, 0.8f, 0.3f, 1.0f));

    GameObject* faded = UiFactory::CreateObject("Faded", area);
    Place(faded, {0, 1}, {0, -124}, {170, 70});
    // Set on the parent only; the back image and the label keep their own full alpha and fade
    // through the group.
    faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* fadedBack = UiFactory::CreateImage("Back", &faded->GetTransform(), Color(0.3f, 0.75f, 0.4f, 1.0f));
    RectTransform::Of(fadedBack->GetGameObject())->Stretch();
    Text* fadedText = Label(&faded->GetTransform(), "Group alpha 0.5", 16);
    // Replaces the 320-wide box from Label, so the text is centred over the parent's 170 by 70.
    RectTransform::Of(fadedText->GetGameObject())->Stretch();
    fadedText->alignment = TextAnchor::MiddleCenter;

    Image* drag = UiFactory::CreateImage("Drag me", area, Color(0.55f, 0.35f, 0.85f, 1.0f), {170, 70});
    Place(drag, {0, 1}, {190, -124}, {170, 70});
    // The image stays a raycast target, which the box needs to receive its pointer events.
    drag->GetGameObject().AddComponent<DragBox>(status);
    Text* dragText = Label(&drag->GetTransform(), "Drag me", 18);
    RectTransform::Of(dragText->GetGameObject())->Stretch();
    dragText->alignment = TextAnchor::MiddleCenter;
}

}  // namespace

Canvas* BuildUiTestScene() {
    Canvas* canvas = UiFactory::CreateCanvas("UI Test Page");
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // The panels below use fixed units of this size: the right edge is 860 + 390 = 1250, leaving
    // the same 30 as on the left.
    canvas->referenceResolution = {1280, 720};
    canvas->screenMatchMode = ScreenMatchMode::Expand;
    Transform* root = &canvas->GetTransform();

    // Created before its siblings, so it stays at the back when children are drawn in order.
    Image* background = UiFactory::CreateImage("Background", root, Color(0.09f, 0.1f, 0.13f, 1.0f));
    RectTransform::Of(background->GetGameObject())->Stretch();
    background->raycastTarget = false;

    Text* title = Label(root, "Dead Stop - interface test page", 30, Color::white);
    Place(title, {0.5f, 1}, {0, -16}, {900, 40});
    title->alignment = TextAnchor::UpperCenter;
    Text* status = Label(root, "Press, drag, slide and toggle: what happens shows here.", 18,
                         Color(0.75f, 0.8f, 0.9f, 1.0f));
    Place(status, {0.5f, 0}, {0, 16}, {900, 26});
    status->alignment = TextAnchor::LowerCenter;

    const auto frame = FrameSprite();
    const auto white = WhiteSprite();
    Widgets(Section(root, frame, "Widgets", {30, -70}, {390, 420}), status);
    Labels(Section(root, frame, "Labels", {445, -70}, {390, 300}));
    Images(Section(root, frame, "Images", {860, -70}, {390, 300}), white, frame);
    // Spans the two right columns, 445 to 1250, and starts 20 below the panels that end at 370.
    Layouts(Section(root, frame, "Layout and groups", {445, -390}, {805, 250}), status);
    return canvas;
}

}  // namespace engine
