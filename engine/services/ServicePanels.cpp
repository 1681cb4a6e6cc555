/*
 * Builds and shows the windowed side of the services: a banner strip, a full-screen ad, the
 * notification permission dialog and the review dialog. All four live under one canvas that
 * EnsureBuilt makes on first use, hidden until a Show or Ask method needs them. Button presses
 * travel the other way: the ad's button closes its AdPanel, while the dialog buttons hide their
 * dialog and report to PushNotifications or ReviewManager, which complete the waiting operations.
 * Objects are held through Ref and looked up again at each use.
 */
#include "engine/services/ServicePanels.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/services/AdPanel.h"
#include "engine/services/AdRecords.h"
#include "engine/services/PushNotifications.h"
#include "engine/services/ReviewManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace engine {
namespace {

// Alpha 0.6 leaves the game visible behind a dialog, while the ad background below is opaque and
// covers it.
const Color kDim{0.0f, 0.0f, 0.0f, 0.6f};
const Color kAdBackground{0.08f, 0.08f, 0.12f, 1.0f};
const Color kDialog{0.95f, 0.95f, 0.95f, 1.0f};
const Color kLight{0.95f, 0.95f, 0.95f, 1.0f};

RectTransform* RectOf(Component* c) {
    return RectTransform::Of(c->GetGameObject());
}

Text* Label(Transform* parent, std::string text, float size, Vector2 box, Vector2 position, Color color) {
    Text* label = UiFactory::CreateText("Label", parent, std::move(text), size, box);
    label->alignment = TextAnchor::MiddleCenter;
    label->color = color;
    // Labels lie on top of panels, so they are kept out of raycasts and do not take the taps.
    label->raycastTarget = false;
    RectOf(label)->SetAnchoredPosition(position);
    return label;
}

// Buttons are 150 wide and the dialogs place them at x 85 and -85, 170 apart, which leaves a gap
// of 20 between them.
Button* DialogButton(Transform* parent, std::string name, std::string text, Vector2 position) {
    Button* button = UiFactory::CreateButton(std::move(name), parent, std::move(text), {150.0f, 44.0f});
    RectOf(button)->SetAnchoredPosition(position);
    return button;
}

// A dimmed full-screen layer with a centred box: the common shape of both dialogs.
GameObject* Dialog(Transform* parent, std::string name, std::string title, std::string body,
                   Transform** box) {
    Image* dim = UiFactory::CreateImage(std::move(name), parent, kDim);
    RectOf(dim)->Stretch();
    // A child of the dimmed layer, so switching that one object on or off shows or hides the whole
    // dialog.
    Image* panel = UiFactory::CreateImage("Box", &dim->GetTransform(), kDialog, {420.0f, 220.0f});
    *box = &panel->GetTransform();
    Label(*box, std::move(title), 24.0f, {400.0f, 40.0f}, {0.0f, 70.0f}, Color(0.1f, 0.1f, 0.1f, 1.0f));
    Label(*box, std::move(body), 16.0f, {380.0f, 60.0f}, {0.0f, 15.0f}, Color(0.25f, 0.25f, 0.25f, 1.0f));
    // Starts hidden; the returned object is the layer, while the box goes out through the pointer
    // so the caller can add buttons to it.
    dim->GetGameObject().SetActive(false);
    return &dim->GetGameObject();
}

// Gives the position as a fraction of the parent, with (0, 0) at the bottom left and (1, 1) at the
// top right. BottomCenter leaves the switch for the final return, which also serves values outside
// the enum.
Vector2 BannerAnchor(BannerPosition position) {
    switch (position) {
        case BannerPosition::TopLeft:
            return {0.0f, 1.0f};
        case BannerPosition::TopCenter:
            return {0.5f, 1.0f};
        case BannerPosition::TopRight:
            return {1.0f, 1.0f};
        case BannerPosition::Centered:
            return {0.5f, 0.5f};
        case BannerPosition::BottomLeft:
            return {0.0f, 0.0f};
        case BannerPosition::BottomCenter:
            break;
        case BannerPosition::BottomRight:
            return {1.0f, 0.0f};
    }
    return {0.5f, 0.0f};
}

}  // namespace

void ServicePanels::EnsureBuilt() {
    // Makes repeated calls cheap: the panels are built again only if the root no longer resolves.
    if (root_.Get()) return;
    Canvas* canvas = UiFactory::CreateCanvas("Service Panels", kSortingOrder);
    GameObject& root = canvas->GetGameObject();
    // The panels outlive scene changes, so a dialog that operations are waiting for does not
    // vanish with the scene that asked.
    DontDestroyOnLoad(&root);
    root_ = Ref<GameObject>(&root);
    Transform* top = &root.GetTransform();

    // Banner strip.
    Image* banner = UiFactory::CreateImage("Banner", top, Color(0.2f, 0.2f, 0.2f, 1.0f), {320.0f, 50.0f});
    Label(&banner->GetTransform(), "advertisement", 16.0f, {300.0f, 40.0f}, {0.0f, 0.0f}, kLight);
    banner->GetGameObject().SetActive(false);
    banner_ = Ref<GameObject>(&banner->GetGameObject());

    // Full-screen advertisement.
    Image* ad = UiFactory::CreateImage("Advertisement", top, kAdBackground);
    RectOf(ad)->Stretch();
    Transform* adTransform = &ad->GetTransform();
    Label(adTransform, "advertisement", 48.0f, {600.0f, 70.0f}, {0.0f, 40.0f}, kLight);
    Text* countdown =
        Label(adTransform, "", 22.0f, {400.0f, 40.0f}, {0.0f, -30.0f}, Color(0.7f, 0.7f, 0.7f, 1.0f));
    Button* close = UiFactory::CreateButton("Close", adTransform, "Close", {100.0f, 40.0f});
    RectTransform* closeRect = RectOf(close);
    // Anchor and pivot are both the top right corner, so the offset of -16, -16 puts the button's
    // own corner 16 units in from each edge. At 100 by 40 it covers 16 to 116 units from the right
    // and 16 to 56 from the top.
    closeRect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    closeRect->SetPivot({1.0f, 1.0f});
    closeRect->SetAnchoredPosition({-16.0f, -16.0f});
    AdPanel* panel = ad->GetGameObject().AddComponent<AdPanel>();
    panel->countdown = Ref<Text>(countdown);
    panel->closeButton = Ref<GameObject>(&close->GetGameObject());
    // The click handler captures this reference, not the raw pointer, and checks it on each press
    // in case the panel is gone.
    const Ref<AdPanel> panelRef(panel);
    close->onClick.AddListener([panelRef] {
        if (AdPanel* p = panelRef.Get()) p->Close();
    });
    // Hidden only after the countdown, close button and listener are wired, so the panel is
    // complete before ShowFullscreenAd can reach it.
    ad->GetGameObject().SetActive(false);
    ad_ = panelRef;
    closeAd_ = Ref<Button>(close);

    // Notification permission.
    Transform* box = nullptr;
    GameObject* permission = Dialog(top, "Permission", "\"Dead Stop\" would like to send you notifications",
                                    "Notifications may include alerts, sounds and icon badges.", &box);
    Button* allow = DialogButton(box, "Allow", "Allow", {85.0f, -65.0f});
    Button* deny = DialogButton(box, "Deny", "Don't Allow", {-85.0f, -65.0f});
    const Ref<GameObject> permissionRef(permission);
    // Shared by both buttons. The prompts complete in a later callback, so the dialog is already
    // hidden when their handlers run, and a handler that asks again can reopen it.
    auto answer = [permissionRef](bool allowed) {
        if (GameObject* dialog = permissionRef.Get()) dialog->SetActive(false);
        PushNotifications::AnswerPermission(allowed);
    };
    allow->onClick.AddListener([answer] { answer(true); });
    deny->onClick.AddListener([answer] { answer(false); });
    permission_ = permissionRef;
    allow_ = Ref<Button>(allow);
    deny_ = Ref<Button>(deny);

    // Store review.
    GameObject* review =
        Dialog(top, "Review", "Enjoying Dead Stop?", "Tap Rate to leave a rating in the store.", &box);
    // The second Dialog call has redirected box to the review dialog, so these buttons land there
    // and not in the permission box.
    Button* rate = DialogButton(box, "Rate", "Rate", {85.0f, -65.0f});
    Button* later = DialogButton(box, "NotNow", "Not Now", {-85.0f, -65.0f});
    const Ref<GameObject> reviewRef(review);
    // The store never tells the game whether a rating was left: both buttons just end the flow.
    auto finish = [reviewRef] {
        if (GameObject* dialog = reviewRef.Get()) dialog->SetActive(false);
        ReviewManager::FinishReviewDialog();
    };
    rate->onClick.AddListener(finish);
    later->onClick.AddListener(finish);
    review_ = reviewRef;
    rate_ = Ref<Button>(rate);
}

// Null until the panels have been built; the same goes for the button getters below.
AdPanel* ServicePanels::Advertisement() const {
    return ad_.Get();
}
Button* ServicePanels::AllowButton() const {
    return allow_.Get();
}
Button* ServicePanels::DenyButton() const {
    return deny_.Get();
}
Button* ServicePanels::RateButton() const {
    return rate_.Get();
}
Button* ServicePanels::CloseAdButton() const {
    return closeAd_.Get();
}

void ServicePanels::ShowFullscreenAd(const FullscreenAdView& view) {
    EnsureBuilt();
    // The object is not activated here; starting the ad is left to Begin.
    if (AdPanel* panel = ad_.Get()) panel->Begin(view);
}

// One strip serves whichever unit is shown, so the id is not used and a later call moves the same
// strip.
void ServicePanels::ShowBanner(const std::string&, BannerPosition position, Color background) {
    EnsureBuilt();
    GameObject* banner = banner_.Get();
    if (!banner) return;
    RectTransform* rect = RectTransform::Of(*banner);
    const Vector2 anchor = BannerAnchor(position);
    // Using one point as both anchor and pivot lines up matching corners: TopRight gives (1, 1),
    // so the strip's top right corner sits on the canvas's top right corner. With a zero offset
    // the strip stays inside the edges without any size arithmetic.
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition({0.0f, 0.0f});
    // A fully transparent background still shows the strip's own face, as a real banner's creative does.
    if (Image* image = banner->GetComponent<Image>(); image && background.a > 0.0f) image->color = background;
    banner->SetActive(true);
}

void ServicePanels::HideBanner(const std::string&) {
    // Does not build the panels: if none exist yet, there is nothing to hide.
    if (GameObject* banner = banner_.Get()) banner->SetActive(false);
}

// Only shows the dialog; the answer comes back through the Allow and Deny listeners set up in
// EnsureBuilt.
void ServicePanels::AskNotificationPermission() {
    EnsureBuilt();
    if (GameObject* dialog = permission_.Get()) dialog->SetActive(true);
}

// Returns at once as well; the waiting launches end when either button calls FinishReviewDialog.
void ServicePanels::ShowReviewDialog() {
    EnsureBuilt();
    if (GameObject* dialog = review_.Get()) dialog->SetActive(true);
}

}  // namespace engine
