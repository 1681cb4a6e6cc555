/*
 * Builds the store, HUD, settings and end-panel controls of a loaded level and binds them to its
 * combat, wallet and progression components. Fit creates the StoreView first, lets BuildStore fill
 * it, then hands it to the start and end panels, whose STORE buttons call it. Button, Box and Mark
 * make new widgets, while ButtonCalling, LabelReading and Move find and re-place ones that are
 * already there. No state is kept here: the results live in the component fields written along the
 * way, such as the wallet's labels and the thrower's cool-down mark.
 */
#include "game/loop/LevelPanels.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/PersistentCall.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/combat/AudioSettings.h"
#include "game/combat/CombatKit.h"
#include "game/combat/GunCatalog.h"
#include "game/combat/GunController.h"
#include "game/combat/GunRayCast.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/PlayerVibrationManager.h"
#include "game/combat/ThrowableController.h"
#include "game/combat/WaypointIndicator.h"
#include "game/flow/GameUi.h"
#include "game/flow/PlayerLookScript.h"
#include "game/flow/PlayerWaypointsManager.h"
#include "game/flow/UINavigationManager.h"
#include "game/loop/CooldownLabel.h"
#include "game/loop/HudMarkers.h"
#include "game/loop/KeyShortcuts.h"
#include "game/loop/LabelMirror.h"
#include "game/loop/NextGunGoal.h"
#include "game/loop/StoreView.h"
#include "game/progression/GunLevelManager.h"
#include "game/progression/GunLevelUIManager.h"
#include "game/progression/NextGunProgressUI.h"
#include "game/progression/WeopenSelectButton.h"
#include "game/progression/WeopenSelectionManager.h"
#include "game/progression/WeopenSelectionUIManager.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::PersistentCall;
using engine::Transform;
using engine::Vector2;

const Color kBoxColor{0.1f, 0.11f, 0.14f, 0.92f};
const Color kMarkColor{0.95f, 0.62f, 0.1f, 1.0f};
const Color kLockColor{0.75f, 0.16f, 0.12f, 1.0f};
const Color kDimColor{0.35f, 0.37f, 0.4f, 1.0f};
const Vector2 kSmall{200.0f, 56.0f};
const Vector2 kCentre{0.5f, 0.5f};
constexpr float kButtonBandShare = 0.45f;  // the HUD's buttons fill the bottom corners up to this height
constexpr float kTopBandShare = 0.86f;     // and the top row (reward, progress, SETTINGS) from this one

// Wraps GameUi::Button, which takes no size, and places the result again with one. An empty
// PersistentCall is passed where the click is bound later, by a listener or by the component that
// receives the button.
engine::Button* Button(Transform* parent, const char* label, Vector2 anchor, Vector2 at, PersistentCall call,
                       Vector2 size = kSmall) {
    engine::Button* button = GameUi::Button(parent, label, anchor, at, std::move(call));
    GameUi::Place(button->GetGameObject(), anchor, at, size);
    if (auto* text = button->GetComponentInChildren<engine::Text>(true)) {
        // The font only ever shrinks to fit. At 200 x 56 the limits are 23.52 by height and 30 by
        // width, so at most 23.52; on a narrow 136 x 72 gun button the width decides, at 20.4.
        text->fontSize = std::min({text->fontSize, size.y * 0.42f, size.x * 0.15f});
        engine::RectTransform::Of(text->GetGameObject())->Stretch();
    }
    return button;
}

engine::Text* Label(Transform* parent, std::string text, float size, Vector2 anchor, Vector2 at) {
    return GameUi::Label(parent, std::move(text), size, anchor, at);
}

// A plain rectangle; the pointer passes through it.
engine::Image* Box(Transform* parent, const char* name, const Color& color, Vector2 anchor, Vector2 at,
                   Vector2 size) {
    engine::Image* box = engine::UiFactory::CreateImage(name, parent, color, size);
    GameUi::Place(box->GetGameObject(), anchor, at, size);
    // Image boxes are decoration by default; Backing turns this on again for the one box that has
    // to catch presses.
    box->raycastTarget = false;
    return box;
}

// A mark: a coloured box with a word on it, hidden until its owner shows it.
GameObject* Mark(Transform* parent, const char* name, const char* word, const Color& color, Vector2 anchor,
                 Vector2 at, Vector2 size) {
    engine::Image* box = Box(parent, name, color, anchor, at, size);
    // An empty word makes a bare coloured box with no text child, as the frames, bars and strips
    // need. Otherwise the text takes 0.6 of the height up to 24: a mark 30 high gets 18, one 44
    // high gets 24.
    if (word[0] != '\0') {
        engine::Text* text = Label(&box->GetTransform(), word, std::min(24.0f, size.y * 0.6f), kCentre, {});
        engine::RectTransform::Of(text->GetGameObject())->Stretch();
    }
    box->GetGameObject().SetActive(false);
    return &box->GetGameObject();
}

// A box behind a panel's content that takes the presses around its buttons, so the panel it opened over
// (left as it was) reads as background and gets no stray tap.
void Backing(Transform* panel, Vector2 size) {
    engine::Image* box = Box(panel, "Backing", kBoxColor, kCentre, {}, size);
    box->raycastTarget = true;
    box->GetTransform().SetSiblingIndex(1);  // over the shade, under everything else
}

// Finds the button of a panel whose click makes `method`, and the label that reads `text`.
engine::Button* ButtonCalling(const engine::CanvasGroup& panel, std::string_view method) {
    // Inactive buttons are searched too, and the first match wins. The match is by method name, so
    // renaming a bound method means changing the string here as well; otherwise the result is null
    // and Move leaves the button where it was.
    for (engine::Button* b : panel.GetComponentsInChildren<engine::Button>(true))
        for (int i = 0; i < b->onClick.GetPersistentEventCount(); ++i)
            if (b->onClick.GetPersistentCall(i).method == method) return b;
    return nullptr;
}

// The text has to match exactly. Rewording a label such as "Look sensitivity" where it is made
// stops it from being found here, and it then keeps its old place.
engine::Text* LabelReading(const engine::CanvasGroup& panel, std::string_view text) {
    for (engine::Text* t : panel.GetComponentsInChildren<engine::Text>(true))
        if (t->GetText() == text) return t;
    return nullptr;
}

void Move(engine::Component* c, Vector2 anchor, Vector2 at) {
    // Null is accepted so that the results of ButtonCalling and LabelReading can be passed
    // straight in: a panel without that control is simply left alone.
    if (!c) return;
    engine::RectTransform* rect = engine::RectTransform::Of(c->GetGameObject());
    // Both anchors become the same point, so a stretched rectangle turns into one placed by its
    // offset from that point. The pivot is not touched; callers that need another one set it
    // themselves.
    rect->SetAnchors(anchor, anchor);
    rect->SetAnchoredPosition(at);
}

void FitStartPanel(const RouteLevel& route, StoreView& store) {
    engine::CanvasGroup* start = route.startPanel.Get();
    Transform* t = &start->GetTransform();
    // The start panel goes along as the argument, so ShowStore is told which panel it was opened
    // from; the end panel does the same with itself. The two buttons here are 260 wide at -150 and
    // 150, which leaves 40 between them.
    Button(t, "STORE", kCentre, {-150.0f, -160.0f}, PersistentCall::WithObject(&store, "ShowStore", start),
           {260.0f, 64.0f});
    engine::Button* settings =
        Button(t, "SETTINGS", kCentre, {150.0f, -160.0f}, PersistentCall{}, {260.0f, 64.0f});
    // The closure holds copies of the two Refs and not the route, which is only a reference
    // parameter and need not exist any more when the button is clicked.
    settings->onClick.AddListener(
        [panels = route.panels, start = route.startPanel] {
            if (panels) panels->ShowSettingsPanel(start.Get());
        },
        route.panels.Get());
}

// The HUD's balance, the grenade's count and cool-down, the double-damage mark and the shield on the
// health bar (the level module has placed the grenade and the advertisement buttons).
engine::Button* FitHud(const RouteLevel& route, CombatKit& kit) {
    Transform* hud = &route.gameplayPanel->GetTransform();
    engine::Text* balance = Label(hud, "", 28.0f, {0.0f, 1.0f}, {24.0f, -64.0f});
    // With the pivot on the same corner as the anchor, (24, -64) is the label's own top left
    // corner, so a longer balance grows to the right and not off the screen.
    engine::RectTransform::Of(balance->GetGameObject())->SetPivot({0.0f, 1.0f});
    balance->alignment = engine::TextAnchor::UpperLeft;
    kit.wallet->playerMoneyTextUI = balance;

    // The right thumb's column, clear of the gun in hand: ammo on a dark chip (it reads on a bright floor
    // too), the grenade count, the grenade button and, over it while the throw cools down, its count-down.
    const Vector2 corner{1.0f, 0.0f}, grenadeAt{-170.0f, 110.0f};
    ThrowableController* thrower = kit.thrower.Get();
    // The mark is inactive while it is being filled, so CooldownLabel::OnEnable does not run
    // before the label, prefix and seconds are set. The word is empty because the count-down adds
    // its own text below.
    GameObject* cooling = Mark(hud, "Grenade Cooldown", "", kDimColor, corner, grenadeAt, {260.0f, 64.0f});
    auto* countdown = cooling->AddComponent<CooldownLabel>();
    countdown->label = Label(&cooling->GetTransform(), "", 24.0f, kCentre, {});
    engine::RectTransform::Of(countdown->label->GetGameObject())->Stretch();
    countdown->prefix = "NEXT GRENADE ";
    // Taken from the thrower so that the number on the cover and the throw's own wait start from
    // one value. It is copied here once; a later change of throwCooldown would have to be written
    // to the label too.
    countdown->seconds = thrower->throwCooldown;
    // From here on the thrower holds the mark; showing it restarts the count, since OnEnable sets
    // a new end time.
    thrower->GranadeCountdown = cooling;
    if (engine::Text* count = thrower->grenadeCountText.Get()) {
        // The pivot is centred first because Move sets only anchors and position. The count's
        // middle then lies 55 above the centre of the grenade cover, whose top edge is 32 above
        // it.
        engine::RectTransform::Of(count->GetGameObject())->SetPivot(kCentre);
        count->alignment = engine::TextAnchor::MiddleCenter;
        Move(count, corner, {-170.0f, 165.0f});
    }
    if (engine::Text* ammo = kit.ammoLabel.Get()) {
        engine::Image* chip = Box(hud, "Ammo", kBoxColor, corner, {-170.0f, 228.0f}, {200.0f, 52.0f});
        // The existing ammo label is moved into the chip, not replaced, so whatever already writes
        // to it goes on working. Passing false drops its old world position, and Stretch then fits
        // it to the chip.
        ammo->GetTransform().SetParent(&chip->GetTransform(), false);
        engine::RectTransform::Of(ammo->GetGameObject())->Stretch();
        ammo->alignment = engine::TextAnchor::MiddleCenter;
        ammo->fontSize = 32.0f;
    }
    if (GunRayCast* ray = kit.shotRay.Get())
        ray->doubleDamageIcon =
            Mark(hud, "Double Damage", "x2", kMarkColor, corner, {-60.0f, 75.0f}, {56.0f, 40.0f});
    PlayerHealth* life = kit.health.Get();
    // The shield marks depend on both the health component and its slider; without either, the
    // block is skipped and the fields stay as they were.
    if (engine::Slider* bar = life ? life->healthSlider.Get() : nullptr) {
        const Vector2 top{0.5f, 1.0f};
        life->activeHealthBar = &bar->GetGameObject();
        life->lockedHealthBar = Mark(hud, "Shielded Health Bar", "", {0.95f, 0.8f, 0.25f, 1.0f}, top,
                                     {0.0f, -80.0f}, {300.0f, 18.0f});
        // The locked bar is 300 wide and reaches 150 to the right of centre; this icon, 110 wide
        // at 210, begins at 155, so the two can show side by side.
        life->shieldIcon = Mark(hud, "Shield", "SHIELD", {0.25f, 0.55f, 0.95f, 1.0f}, top, {210.0f, -80.0f},
                                {110.0f, 30.0f});
    }
    // Markers of zombies out of view ride the screen's edge between the HUD's rows of buttons.
    for (WaypointIndicator* marker : engine::FindObjectsByType<WaypointIndicator>(true)) {
        // Shares of the screen's height: on the 720 reference the markers keep between 324 and
        // 619.2. The ammo chip, centred at 228 and 52 high, ends at 254, below that band. Dormant
        // markers are included in the search.
        marker->lowestEdgeShare = kButtonBandShare;
        marker->highestEdgeShare = kTopBandShare;
    }
    // Handed on to KeyShortcuts for the G key. It is null when no HUD button calls "Throw", and
    // KeyShortcuts then ignores the key.
    return ButtonCalling(*route.gameplayPanel, "Throw");
}

// One on / off switch row: the mark sits behind the button of the state that holds.
struct Switch {
    GameObject* onMark;
    GameObject* offMark;
};

Switch SwitchRow(Transform* panel, const char* name, float y, engine::Object* target, const char* on,
                 const char* off) {
    Label(panel, name, 30.0f, kCentre, {-200.0f, y})->alignment = engine::TextAnchor::MiddleCenter;
    // The frame is 12 larger than the button each way, so the mark behind shows as a rim 6 wide.
    // At 40 and 210 the two frames end at 121 and start at 129, so they never touch.
    const Vector2 size{150.0f, 56.0f}, frame{162.0f, 68.0f};
    // The marks have to be made before the buttons: later siblings are drawn on top, and a mark
    // made afterwards would cover its button.
    Switch marks{Mark(panel, "On Mark", "", kMarkColor, kCentre, {40.0f, y}, frame),
                 Mark(panel, "Off Mark", "", kMarkColor, kCentre, {210.0f, y}, frame)};
    // Each tuple ties a caption to the method its click calls on the target and to the x of its
    // mark; the x values must stay equal to those of the marks above.
    for (auto [label, method, x] : {std::tuple{"ON", on, 40.0f}, std::tuple{"OFF", off, 210.0f}}) {
        engine::Button* b = Button(panel, label, kCentre, {x, y}, PersistentCall::Void(target, method), size);
        // A dim face on both buttons leaves the coloured rim as the sign of which state holds.
        if (auto* face = b->GetComponent<engine::Image>()) face->color = kDimColor;
        if (auto* text = b->GetComponentInChildren<engine::Text>(true)) text->color = Color::white;
    }
    return marks;
}

void FitSettings(const RouteLevel& route, CombatKit& kit) {
    engine::CanvasGroup* settings = route.settingsPanel.Get();
    Transform* t = &settings->GetTransform();
    // Reaches 380 to each side and 300 up and down, which takes in the title at 240, the OFF
    // frame's right edge at 291 and the closing button at -170. Rows added outside these bounds
    // would lose their background.
    Backing(t, {760.0f, 600.0f});
    Label(t, "SETTINGS", 48.0f, kCentre, {0.0f, 240.0f});
    if (AudioSettings* sound = kit.audioSettings.Get()) {
        const Switch marks = SwitchRow(t, "SOUND", 150.0f, sound, "EnableSound", "DisableSound");
        sound->audioEnableUI = marks.onMark;
        sound->audioDisableUI = marks.offMark;
        // Mark leaves both boxes hidden, so the stored flag has to be applied here for the panel
        // to open with exactly one of them lit.
        marks.onMark->SetActive(sound->isSoundEnable);
        marks.offMark->SetActive(!sound->isSoundEnable);
    }
    // The vibration switch lives on the route's object, which is active: its flag loads with the scene.
    auto* vibration = route.route->GetGameObject().AddComponent<PlayerVibrationManager>();
    const Switch marks =
        SwitchRow(t, "VIBRATION", 70.0f, vibration, "EnableVibrateSettings", "DisableVibrateSettings");
    vibration->vibrateOnUI = marks.onMark;
    vibration->vibrateOffUI = marks.offMark;
    // Called after both marks are assigned, so they are already in place when the saved setting is
    // loaded.
    vibration->LoadVibrateSeetings();
    Move(LabelReading(*settings, "Look sensitivity"), kCentre, {0.0f, -10.0f});
    if (PlayerLookScript* look = route.look.Get())
        Move(look->SensitivitySlider.Get(), kCentre, {0.0f, -60.0f});
    Move(ButtonCalling(*settings, "HideSettingsPanel"), kCentre, {0.0f, -170.0f});
}

void FitEndPanel(const RouteLevel& route, CombatKit& kit, StoreView& store) {
    engine::CanvasGroup* end = route.endPanel.Get();
    Transform* t = &end->GetTransform();
    PlayerCurrancy* wallet = kit.wallet.Get();
    Move(LabelReading(*end, "Level complete"), kCentre, {0.0f, 240.0f});
    // RewardText gives the label something to read at once; after that LabelMirror keeps it equal
    // to the kit's reward label, and nothing here has to write it again.
    engine::Text* reward = Label(t, PlayerCurrancy::RewardText(), 40.0f, kCentre, {0.0f, 165.0f});
    auto* mirror = reward->GetGameObject().AddComponent<LabelMirror>();
    mirror->source = kit.rewardLabel;
    mirror->target = reward;

    const Vector2 wide{260.0f, 64.0f};
    // The level module's double-reward button joins the row of claim and store; its next level pays.
    Move(ButtonCalling(*end, "DoubletheReward"), kCentre, {-290.0f, 60.0f});
    // CLAIM spans -130 to 130 and STORE, at 290, starts at 160, so the row has gaps of 30. Moving
    // one button means checking its neighbours.
    engine::Button* claim =
        Button(t, "CLAIM", kCentre, {0.0f, 60.0f}, PersistentCall::Void(wallet, "GetReward"), wide);
    engine::Button* storeButton = Button(t, "STORE", kCentre, {290.0f, 60.0f},
                                         PersistentCall::WithObject(&store, "ShowStore", end), wide);
    // Once paid, CLAIM and the doubling go (an advertisement watched after the claim would double nothing)
    // and STORE takes the middle of the row.
    claim->onClick.AddListener(
        [ref = engine::Ref<PlayerCurrancy>(wallet), self = engine::Ref<GameObject>(&claim->GetGameObject()),
         shop = engine::Ref<engine::Button>(storeButton)] {
            // The closure is kept by the button and runs much later, so it holds Refs and tests
            // each before use instead of relying on the raw pointers of this call.
            PlayerCurrancy* paid = ref.Get();
            // The row is rearranged only if the reward is marked as paid by the time this listener
            // runs; otherwise CLAIM stays and can be pressed again.
            if (!paid || !PlayerCurrancy::isRewardPaid) return;
            paid->UpdateCurrancyUI();
            if (GameObject* doubled = paid->doubleRewardButton.Get()) doubled->SetActive(false);
            if (GameObject* button = self.Get()) button->SetActive(false);
            Move(shop.Get(), kCentre, {0.0f, 60.0f});
        },
        wallet);
    Move(ButtonCalling(*end, "LoadNextLevel"), kCentre, {0.0f, -40.0f});
    Move(ButtonCalling(*end, "RestartLevel"), kCentre, {0.0f, -130.0f});

    // How much of the next locked gun's price the wallet will hold once the reward is claimed.
    engine::Text* nextGun = Label(t, "", 26.0f, kCentre, {-60.0f, -235.0f});
    engine::Text* percent = Label(t, "0%", 30.0f, kCentre, {200.0f, -235.0f});
    // The percentage label's own object is the holder and carries both components, so hiding the
    // holder hides the number with it. The gun's name is a separate label that NextGunGoal reaches
    // through nameLabel.
    GameObject* holder = &percent->GetGameObject();
    auto* progress = holder->AddComponent<NextGunProgressUI>();
    progress->NextGunHolder = holder;
    progress->percentageText = percent;
    auto* goal = holder->AddComponent<NextGunGoal>();
    goal->progress = progress;
    goal->wallet = wallet;
    goal->nameLabel = nextGun;
}

// What BuildStore returns so that Fit can finish wiring the StoreView.
struct Store {
    engine::CanvasGroup* group;
    GunLevelUIManager* panel;
    WeopenSelectionManager* selector;
};

// The upgrade panel with its labels, buttons and marks, centred in the store.
GunLevelUIManager* UpgradePanel(Transform* store, PlayerCurrancy* wallet) {
    engine::Image* box = Box(store, "Upgrade Panel", kBoxColor, kCentre, {0.0f, 50.0f}, {820.0f, 300.0f});
    Transform* p = &box->GetTransform();
    auto* panel = box->GetGameObject().AddComponent<GunLevelUIManager>();
    panel->PlayerCurrancy = wallet;
    const Vector2 left{0.0f, 0.5f};
    // Anchored to the left edge: centred 150 in and 240 wide, the picture covers 30 to 270 from
    // that edge. The panel is 820 wide, so that is -380 to -140 from its centre, clear of the
    // figures.
    panel->gunImage =
        Box(p, "Gun Picture", {0.3f, 0.32f, 0.36f, 1.0f}, left, {150.0f, 20.0f}, {240.0f, 140.0f});
    // Each row pairs a caption and a height with a pointer to the panel's field, so one loop makes
    // the caption and binds the value label. Another figure needs just another row.
    const struct {
        const char* name;
        float y;
        engine::Ref<engine::Text> GunLevelUIManager::*field;
    } stats[] = {{"DAMAGE", 70.0f, &GunLevelUIManager::damageValueText},
                 {"FIRE RATE", 20.0f, &GunLevelUIManager::fireRateValueText},
                 {"AMMO", -30.0f, &GunLevelUIManager::ammoValueText}};
    for (const auto& stat : stats) {
        Label(p, stat.name, 26.0f, kCentre, {-40.0f, stat.y});
        panel->*stat.field = Label(p, "", 30.0f, kCentre, {100.0f, stat.y});
    }
    // Level: three stars over six bars.
    for (int i = 0; i < 3; ++i)
        panel->starts.emplace_back(
            Mark(p, "Star", "*", kMarkColor, kCentre, {-30.0f + 60.0f * i, 120.0f}, {44.0f, 36.0f}));
    // Stars and bars are added from left to right, so a vector index is also the place on screen.
    // Both rows centre on x = 30: the stars stand at -30, 30 and 90, the bars run from -60 to 120
    // with gaps of 8.
    for (int i = 0; i < 6; ++i)
        panel->bars.emplace_back(
            Mark(p, "Bar", "", kMarkColor, kCentre, {-60.0f + 36.0f * i, -85.0f}, {28.0f, 14.0f}));

    // The two upgrade buttons and the max-level mark share this one spot, so they have to be shown
    // one at a time.
    const Vector2 buy{270.0f, -70.0f}, wide{220.0f, 64.0f};
    GameObject* paid = engine::UiFactory::CreateObject("Upgrade Holder", p);
    // The holder fills the panel, so its centre is the panel's centre and `buy` means the same
    // place inside either holder.
    engine::RectTransform::Of(*paid)->Stretch();
    GameObject* forAd = engine::UiFactory::CreateObject("Upgrade Reward Holder", p);
    engine::RectTransform::Of(*forAd)->Stretch();
    panel->upgradeButtonHolder = paid;
    panel->upgradeButtonRewardHolder = forAd;
    panel->upgradeButton = Button(&paid->GetTransform(), "UPGRADE", kCentre, buy, PersistentCall{}, wide);
    panel->upgradeRewardButton =
        Button(&forAd->GetTransform(), "UPGRADE (AD)", kCentre, buy, PersistentCall{}, wide);
    panel->priceText = Label(p, "", 30.0f, kCentre, {270.0f, 10.0f});
    panel->MaxLevelImg = Mark(p, "Max Level", "MAX LEVEL", kMarkColor, kCentre, buy, wide);
    // The unlock button is a child of this mark and so appears and disappears with it. Its offset
    // of -140 from the mark's 70 puts it at (270, -70), exactly on `buy`, where it takes the place
    // of the upgrade button.
    GameObject* locked = Mark(p, "Locked", "LOCKED", kLockColor, kCentre, {270.0f, 70.0f}, {220.0f, 44.0f});
    panel->UnlockGunImg = locked;
    // The unlock control belongs to the locked mark, below it.
    panel->UnlockGunButton =
        Button(&locked->GetTransform(), "UNLOCK (AD)", kCentre, {0.0f, -140.0f}, PersistentCall{}, wide);
    return panel;
}

Store BuildStore(const RouteLevel& route, CombatKit& kit, const engine::Ref<StoreView>& view) {
    engine::CanvasGroup* group = GameUi::Panel(route.canvas.Get(), "Store panel", true);
    Transform* s = &group->GetTransform();
    PlayerCurrancy* wallet = kit.wallet.Get();
    Label(s, "GUN STORE", 48.0f, kCentre, {0.0f, 300.0f});
    engine::Text* balance = Label(s, "", 32.0f, kCentre, {0.0f, 245.0f});
    wallet->playerMoneyTextStoreUI = balance;
    GunLevelUIManager* panel = UpgradePanel(s, wallet);
    // The name is written over the picture, so it exists only when the picture does.
    if (engine::Image* picture = panel->gunImage.Get())
        view->gunName = Label(&picture->GetTransform(), "", 30.0f, kCentre, {});

    // Everything that reads its settings when created is built under a dormant root, activated last.
    GameObject* root = GameObject::Create("Gun Levels");
    root->SetActive(false);
    auto* selector = root->AddComponent<WeopenSelectionManager>();
    selector->GunRay = kit.shotRay;
    selector->ThrowableController = kit.thrower;
    selector->playerWaypointManager = route.route;
    selector->gunLevelUIManager = panel;
    engine::Image* barBox = Box(s, "Gun Bar", kBoxColor, kCentre, {0.0f, -190.0f}, {1200.0f, 96.0f});
    auto* bar = barBox->GetGameObject().AddComponent<WeopenSelectionUIManager>();
    // The bar and the selector point at each other, so both must exist before either link is made;
    // the levels and buttons below are then given whichever they need.
    bar->WeopenSelectionManager = selector;
    selector->WeopenSelectionUIManager = bar;

    const std::vector<GunRecord>& catalog = GunCatalog::All();
    // Guns are paired with catalog records by position, and the shorter list sets the count: 8
    // records and 6 guns give 6 entries, so neither index runs past its end.
    const size_t count = std::min(catalog.size(), kit.guns.size());
    for (size_t i = 0; i < count; ++i) {
        const GunRecord& record = catalog[i];
        // One index names the same gun in the catalog, the kit, gunNames, Guns, gunLevelManagers
        // and WeopenSelectButtons. Each pass adds one entry to each of the lists built here;
        // skipping an add for one gun would shift the later ones against the others.
        const auto index = static_cast<int32_t>(i);
        auto* level = GameObject::Create(record.name + " Level", &root->GetTransform())
                          ->AddComponent<GunLevelManager>();
        level->currentGunLevel = record.firstLevel;
        level->maxGunLevel = record.maxLevel;
        // A price of 0 or less counts as not given and becomes 100; a price of 250 stays 250.
        level->priceToUpgrade = record.firstPrice > 0 ? record.firstPrice : LevelPanels::kBaseUpgradePrice;
        level->gunIndex = index;
        level->damageAmount = static_cast<float>(record.damage);
        level->FireRateTimePerSecond = record.fireInterval;
        level->ammoCapacity = record.magazine;
        level->isLocked = record.locked;
        level->gun = kit.guns[i];
        level->gunLevelUIManager = panel;
        level->playerCurrancy = wallet;
        level->WeopenSelectionManager = selector;

        // Laid out for eight guns: the first is at -507.5 and the last at -507.5 + 145 * 7 =
        // 507.5. Buttons 136 wide leave gaps of 9 and end at 575.5, inside the bar's half width of
        // 600.
        const float x = -507.5f + 145.0f * static_cast<float>(i);
        engine::Button* face = Button(&barBox->GetTransform(), record.name.c_str(), kCentre, {x, 0.0f},
                                      PersistentCall{}, {136.0f, 72.0f});
        Transform* b = &face->GetTransform();
        auto* button = face->GetGameObject().AddComponent<WeopenSelectButton>();
        button->WeopenButtonImage = face->GetComponent<engine::Image>();
        button->UnlockGunIcon =
            Mark(b, "Unlocked", "", {0.3f, 0.85f, 0.35f, 1.0f}, {0.5f, 1.0f}, {0.0f, -6.0f}, {40.0f, 8.0f});
        button->UnlockGunSelectedIcon =
            Mark(b, "Chosen", "", Color::white, {0.5f, 0.0f}, {0.0f, 6.0f}, {120.0f, 8.0f});
        button->LockGunSelectedIcon =
            Mark(b, "Locked", "LOCKED", kLockColor, {0.5f, 1.0f}, {0.0f, -10.0f}, {90.0f, 22.0f});
        button->WeopenSelectionUIManager = bar;
        button->WeopenIndex = index;
        // The lock is stored twice, on the level and on its button, and both start from the same
        // record.
        button->isLocked = record.locked;
        button->gunController = kit.guns[i];
        // A tap chooses the gun and shows it in the upgrade panel.
        face->onClick.AddListener([ref = engine::Ref<WeopenSelectButton>(button), view, index] {
            // The capture copies the Ref behind `view`. That matters because Fit passes a plain
            // pointer, so the parameter refers to a temporary that is gone once BuildStore
            // returns.
            if (WeopenSelectButton* tapped = ref.Get()) tapped->ActivateWeopenUI();
            if (view) view->ShowGun(index);
        });
        view->gunNames.push_back(record.name);
        level->WeopenSelectButton = button;
        selector->Guns.emplace_back(kit.guns[i]);
        panel->gunLevelManagers.emplace_back(level);
        bar->WeopenSelectButtons.emplace_back(button);
    }
    // Must stay after the loop: the levels and the selector then wake with their fields set and
    // their lists full.
    root->SetActive(true);
    return {group, panel, selector};
}

}  // namespace

void LevelPanels::Fit(const LevelSceneParts& level) {
    CombatKit* kit = level.kit.Get();
    const RouteLevel& route = level.route;
    // Checked before anything is created, so a scene that lacks one of these is left as it was and
    // not half fitted.
    if (!kit || !kit->wallet || !route.route || !route.canvas) return;

    auto* store = route.route->GetGameObject().AddComponent<StoreView>();
    const Store built = BuildStore(route, *kit, store);
    // These links wait for BuildStore because the group, panel and selector do not exist before
    // it; gunName and gunNames were already filled in there.
    store->panels = route.panels;
    store->store = built.group;
    store->wallet = kit->wallet;
    store->upgradePanel = built.panel;
    store->selector = built.selector;
    // Top left, as SETTINGS is top right in the fight: clear of the banner at the bottom.
    Button(&built.group->GetTransform(), "BACK", {0.0f, 1.0f}, {150.0f, -50.0f},
           engine::PersistentCall::Void(store, "HideStore"), {260.0f, 64.0f});

    FitStartPanel(route, *store);
    // The button is kept for the keys below, so that G goes through the same click as a tap.
    engine::Button* grenade = FitHud(route, *kit);
    FitSettings(route, *kit);
    FitEndPanel(route, *kit, *store);

    auto* markers = route.route->GetGameObject().AddComponent<HudMarkers>();
    markers->gameplayPanel = route.gameplayPanel;
    // Without a UINavigationManager the settings panel stays null, which HudMarkers reads as not
    // showing, so the markers then follow the fight's panel and the player's health alone.
    if (route.panels) markers->settingsPanel = route.panels->settingsPanel;
    markers->health = kit->health;

    auto* keys = route.route->GetGameObject().AddComponent<KeyShortcuts>();
    keys->grenadeButton = grenade;
    keys->panels = route.panels;
    keys->gameplayPanel = route.gameplayPanel;
    keys->startPanel = route.startPanel;
    keys->endPanel = route.endPanel;
}
