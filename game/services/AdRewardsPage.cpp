/*
 * Builds a page for trying out the rewards that advertisements give, with a column of status lines
 * beside the buttons. Build creates a player, a gun store and the reward takers, then binds each
 * button to one method of those objects. Start sets a known reward and hurts the player, and from
 * then on Update takes a snapshot of the state each frame and rewrites the lines when it differs
 * from the last one shown. Nothing passes directly from a button to a line: a tap changes the game
 * objects, and the next snapshot picks the change up.
 */
#include "game/services/AdRewardsPage.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/TextFormat.h"
#include "engine/physics/Collider.h"
#include "engine/services/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/combat/GunController.h"
#include "game/combat/GunRayCast.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/RewardedAds.h"
#include "game/combat/ThrowableController.h"
#include "game/flow/GameUi.h"
#include "game/flow/Interstitials.h"
#include "game/progression/GunLevelManager.h"
#include "game/services/GameServices.h"
#include "game/services/InAppReview.h"
#include "game/services/MaxAdsManager.h"

namespace {

constexpr int kButtonsPerColumn = 6;
// Must match the number of texts in Show: more texts would not compile, and fewer would leave the
// last lines empty.
constexpr int kLineCount = 11;

// Wraps an action on a component as a click listener. The reference is resolved at each tap, so a
// button whose target is gone does nothing. The wrapped action is called as a constant, so it must
// not be a mutable lambda.
template <class T, class F>
std::function<void()> On(const engine::Ref<T>& target, F&& action) {
    return [target, action = std::forward<F>(action)] {
        if (T* t = target.Get()) action(*t);
    };
}

std::string YesNo(bool value) {
    return value ? "yes" : "no";
}

}  // namespace

AdRewardsPage* AdRewardsPage::Build() {
    engine::GameObject* root = engine::GameObject::Create("Ad Rewards Page");
    engine::GameObject* player = engine::GameObject::Create("Player", &root->GetTransform());
    auto* health = player->AddComponent<PlayerHealth>();
    // Added after the player's health, so it starts after it (and hurts a player whose full health is
    // already known).
    auto* page = root->AddComponent<AdRewardsPage>();
    page->health = health;
    // The default store is needed here: the code below and Current index guns 0 and 1 without a
    // check, and the unlock button needs gun 1 to start locked. The money label's parent is the
    // store's canvas, so hiding that parent hides the panel, bar and switches too, while the
    // wallet and the guns sit outside it and stay active.
    page->store = GunStore::Build();
    // The store's own interface stays out of sight; the page shows what matters here.
    if (engine::Text* label = page->store.moneyLabel.Get())
        label->GetTransform().Parent()->GetGameObject().SetActive(false);

    // The ray and the thrower only take their rewards here: no casting, no throwing.
    auto* shotRay = player->AddComponent<GunRayCast>();
    shotRay->PlayerActiveGun = page->store.guns[0];
    shotRay->PlayerHealth = page->health;
    shotRay->SetEnabled(false);
    page->shotRay = shotRay;
    auto* thrower = player->AddComponent<ThrowableController>();
    // Starts the grenade line at 0, so the count shown comes from grenades gained on this page.
    thrower->totalThrowAmount = 0;
    thrower->SetEnabled(false);
    page->thrower = thrower;

    engine::Canvas* canvas = GameUi::Canvas("Ad rewards canvas");
    engine::Transform* ui = &canvas->GetTransform();
    GameUi::Label(ui, "Rewarded advertisements", 36.0f, {0.5f, 1.0f}, {0.0f, -40.0f});
    // Copies of the references are captured by the listeners, so they do not depend on the page
    // object itself.
    const engine::Ref<PlayerCurrancy> wallet = page->store.wallet;
    const engine::Ref<PlayerHealth> hp = page->health;
    const engine::Ref<GunRayCast> ray = page->shotRay;
    const engine::Ref<ThrowableController> grenades = page->thrower;
    const engine::Ref<GunLevelManager> firstGun = page->store.levels[0];
    const engine::Ref<GunLevelManager> lockedGun = page->store.levels[1];
    const struct {
        const char* label;
        std::function<void()> action;
    } actions[] = {
        {"x2 REWARD", On(wallet, [](PlayerCurrancy& w) { w.DoubletheReward(); })},
        {"COLLECT", On(wallet, [](PlayerCurrancy& w) { w.GetReward(); })},
        {"+100 FOR AD", On(wallet, [](PlayerCurrancy& w) { w.GetRewardCurrancy(kCurrencyForAd); })},
        {"x2 DAMAGE", On(ray, [](GunRayCast& r) { r.DoubleDamageForTime(kBoostSeconds); })},
        {"HEAL", On(hp, [](PlayerHealth& h) { h.IncreaseHealth(); })},
        {"SHIELD", On(hp, [](PlayerHealth& h) { h.SetCantGetHurt(kBoostSeconds); })},
        {"FREE GRENADE", On(grenades, [](ThrowableController& t) { t.GetFreeGrenade(); })},
        {"UPGRADE FOR AD", On(firstGun, [](GunLevelManager& g) { g.UpgradeGunLevelReward(); })},
        {"UNLOCK FOR AD", On(lockedGun, [](GunLevelManager& g) { g.UnlockGun(); })},
        {"NEXT LEVEL",
         [] {
             // The advertisement is asked for before the load. The scene loaded is the active one
             // again, by its own build index, so this button restarts the page.
             Interstitials::ShowIfReachable();
             engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().BuildIndex());
         }},
        {"RATE US",
         [] {
             // Without a review service the tap does nothing.
             if (InAppReview* review = GameServices::Review()) review->ReviewApp();
         }},
        {"PRIVACY",
         [] {
             if (InAppReview* review = GameServices::Review()) review->OpenPrivacyPolicy();
         }},
    };
    int index = 0;
    for (const auto& action : actions) {
        // Fills two columns of six from the top. Index 7 is the second button of the right column:
        // x is -190 and y is 200 - 84 * 1 = 116. The twelve actions fill both columns; a
        // thirteenth would land on top of index 6.
        const float x = index < kButtonsPerColumn ? -470.0f : -190.0f;
        const float y = 200.0f - 84.0f * static_cast<float>(index % kButtonsPerColumn);
        engine::Button* button =
            GameUi::Button(ui, action.label, {0.5f, 0.5f}, {x, y}, engine::PersistentCall{});
        // The button is made with an empty persistent call, so its action is this run-time
        // listener alone.
        button->onClick.AddListener(action.action);
        page->buttons.push_back({action.label, button});
        ++index;
    }
    for (int i = 0; i < kLineCount; ++i)
        page->lines.emplace_back(
            GameUi::Label(ui, "", 26.0f, {0.5f, 0.5f}, {330.0f, 220.0f - 40.0f * static_cast<float>(i)}));
    return page;
}

void AdRewardsPage::BuildScene(engine::Scene&) {
    Build();
}

// Matches the whole label exactly. Null means either that no button has the label or that the
// button found is gone.
engine::Button* AdRewardsPage::Find(const std::string& label) const {
    for (const NamedButton& b : buttons)
        if (b.label == label) return b.button.Get();
    return nullptr;
}

// Lines whose label is gone are left out, so a position matches the order in Show only while all
// labels exist.
std::vector<std::string> AdRewardsPage::Lines() const {
    std::vector<std::string> out;
    for (const auto& line : lines)
        if (const engine::Text* text = line.Get()) out.push_back(text->GetText());
    return out;
}

void AdRewardsPage::Start() {
    // The reward is static and outlives the page, so it is set again at each start, and before
    // ShowReward puts it on the label.
    PlayerCurrancy::reward = kStartReward;
    if (PlayerCurrancy* wallet = store.wallet.Get()) wallet->ShowReward();
    if (PlayerHealth* player = health.Get()) player->TakeDamage(kStartDamage);
    // Written without comparing, because Update skips a snapshot equal to shown_ and the lines are
    // still empty here.
    Show(Current());
}

void AdRewardsPage::Update() {
    // Only a change is written out, so a quiet frame formats nothing.
    if (const Shown now = Current(); !(now == shown_)) Show(now);
}

// Gathers what the lines show. A part that is gone leaves its fields at their initial values, so
// the page keeps working without it.
AdRewardsPage::Shown AdRewardsPage::Current() const {
    Shown s;
    if (const PlayerCurrancy* wallet = store.wallet.Get()) s.balance = wallet->CurrentPlayerMoney();
    s.reward = PlayerCurrancy::reward;
    if (const GunLevelManager* gun = store.levels[0].Get()) s.gunLevel = gun->currentGunLevel;
    if (const GunController* gun = store.guns[0].Get()) s.damage = gun->DamageAmount;
    if (const GunLevelManager* gun = store.levels[1].Get()) s.unlocked = !gun->isLocked;
    if (const PlayerHealth* player = health.Get()) {
        s.health = player->health;
        // The shield is the reverse of the player's flag: it reads as on while cangetHearth is
        // false.
        s.shielded = !player->cangetHearth;
    }
    if (const ThrowableController* t = thrower.Get()) s.grenades = t->totalThrowAmount;
    s.internet = engine::Application::IsInternetReachable();
    s.manager = MaxAdsManager::instance.Get() != nullptr;
    // With no rewarded placement, ready and granted stay at their initial values.
    if (const RewardAdMaxSDK* ad = MaxAdsManager::Rewarded()) {
        s.ready = engine::AdMediation::IsRewardedAdReady(ad->RewardedAdUnitId);
        s.granted = ad->isRewardGaranted();
    }
    return s;
}

void AdRewardsPage::Show(const Shown& s) {
    // Stored first, so the next Update compares against what is now on the page.
    shown_ = s;
    // The order here is the order on the page, from the top down. "Gun 1" and "Gun 2" are indices
    // 0 and 1. Health is cut to a whole number, so 62.5 would show as 62.
    const std::string texts[kLineCount] = {
        "Balance: " + engine::FormatInt(s.balance) + "$",
        "Reward: " + engine::FormatInt(s.reward),
        "Gun 1: level " + engine::FormatInt(s.gunLevel) + ", damage " + engine::FormatInt(s.damage),
        std::string("Gun 2: ") + (s.unlocked ? "unlocked" : "locked"),
        "Health: " + engine::FormatInt(static_cast<int32_t>(s.health)),
        std::string("Shield: ") + (s.shielded ? "on" : "off"),
        "Grenades: " + engine::FormatInt(s.grenades),
        "Internet: " + YesNo(s.internet),
        "Rewarded ad ready: " + YesNo(s.ready),
        "Reward granted: " + YesNo(s.granted),
        "Ad manager: " + YesNo(s.manager),
    };
    for (int i = 0; i < kLineCount; ++i)
        if (engine::Text* text = lines[static_cast<size_t>(i)].Get()) text->SetText(texts[i]);
}
