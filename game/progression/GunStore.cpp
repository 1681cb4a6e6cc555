/*
 * Assembles the whole gun store view in code, from a list of gun settings, and hands back a
 * GunStore of references to its parts. The shared parts come first (wallet, upgrade panel,
 * selector and bar), because the loop that follows wires each gun to all of them. That loop makes
 * a gun, its level manager and its button per entry and appends them to parallel lists, so one
 * index names the same gun everywhere. Everything hangs under a root that stays inactive until the
 * last step, when the wired components come to life together.
 */
#include "game/progression/GunStore.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "game/combat/AudioSettings.h"
#include "game/combat/GunController.h"
#include "game/combat/PlayerCurrancy.h"
#include "game/combat/PlayerVibrationManager.h"
#include "game/progression/GunLevelManager.h"
#include "game/progression/GunLevelUIManager.h"
#include "game/progression/WeopenSelectButton.h"
#include "game/progression/WeopenSelectionManager.h"
#include "game/progression/WeopenSelectionUIManager.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::UiFactory;

// Makes one 24 by 24 object that code shows or hides as a sign: stars, bars, lock marks and the on
// and off marks of the switches.
GameObject* Mark(const std::string& name, Transform* parent) {
    return UiFactory::CreateObject(name, parent, {24.0f, 24.0f});
}

}  // namespace

std::vector<GunStoreGun> GunStore::DefaultGuns() {
    std::vector<GunStoreGun> guns(3);
    // The values follow the field order of GunStoreGun: level 1 of 6, price 200, damage 14, 0.8
    // seconds between shots, 20 rounds, locked. Reordering the fields of that struct would
    // silently change these guns. Entry 0 is not assigned and keeps the struct's own defaults:
    // price 100, damage 10, unlocked.
    guns[1] = {1, 6, 200, 14.0f, 0.8f, 20, true};
    guns[2] = {1, 4, 400, 30.0f, 1.2f, 6, true};
    return guns;
}

GunStore GunStore::Build(const std::vector<GunStoreGun>& gunSettings) {
    GunStore store;
    GameObject* root = GameObject::Create("Gun Store");
    // Must come before the first child is added. The selector's Awake, for example, checks the
    // stored index against Guns; run with an empty list it would find no gun and fall back to gun
    // 0 whatever was stored.
    root->SetActive(false);
    store.root = root;
    Transform* top = &root->GetTransform();
    engine::Canvas* canvas = UiFactory::CreateCanvas("Store UI");
    Transform* ui = &canvas->GetTransform();
    // The canvas is created without a parent, so it is moved under the inactive root before the
    // panel, the bar and the settings are put on it.
    ui->SetParent(top);

    auto* wallet = GameObject::Create("Wallet", top)->AddComponent<PlayerCurrancy>();
    store.wallet = wallet;
    // Each label is stored twice, in the wallet that writes it and in the returned store, so a
    // caller can reach it without going through the wallet.
    store.moneyLabel = wallet->playerMoneyTextUI = UiFactory::CreateText("Money", ui, "");
    store.storeMoneyLabel = wallet->playerMoneyTextStoreUI = UiFactory::CreateText("Store Money", ui, "");
    store.rewardLabel = wallet->playerRewardText =
        UiFactory::CreateText("Reward", ui, PlayerCurrancy::RewardText());
    store.doubleRewardButton = wallet->doubleRewardButton =
        &UiFactory::CreateButton("Double Reward", ui, "x2")->GetGameObject();

    // The upgrade panel.
    GameObject* panelObject = UiFactory::CreateObject("Upgrade Panel", ui, {400.0f, 300.0f});
    Transform* p = &panelObject->GetTransform();
    auto* panel = panelObject->AddComponent<GunLevelUIManager>();
    store.panel = panel;
    panel->PlayerCurrancy = wallet;
    panel->priceText = UiFactory::CreateText("Price", p, "");
    panel->damageValueText = UiFactory::CreateText("Damage", p, "");
    panel->fireRateValueText = UiFactory::CreateText("Fire Rate", p, "");
    panel->ammoValueText = UiFactory::CreateText("Ammo", p, "");
    panel->gunImage = UiFactory::CreateImage("Gun Picture", p);
    // The two upgrade buttons sit inside holders, so the panel switches a button by switching its
    // holder.
    GameObject* paidHolder = UiFactory::CreateObject("Upgrade Holder", p);
    GameObject* rewardHolder = UiFactory::CreateObject("Upgrade Reward Holder", p);
    panel->upgradeButtonHolder = paidHolder;
    panel->upgradeButtonRewardHolder = rewardHolder;
    panel->upgradeButton = UiFactory::CreateButton("Upgrade", &paidHolder->GetTransform(), "Upgrade");
    panel->upgradeRewardButton =
        UiFactory::CreateButton("Upgrade For Ad", &rewardHolder->GetTransform(), "Ad");
    panel->MaxLevelImg = Mark("Max Level", p);
    GameObject* unlockMark = Mark("Locked", p);
    panel->UnlockGunImg = unlockMark;
    // The unlock button is a child of the lock mark, so hiding the mark for an unlocked gun hides
    // the button with it.
    panel->UnlockGunButton = UiFactory::CreateButton("Unlock", &unlockMark->GetTransform(), "Unlock");
    for (int i = 0; i < 3; ++i) panel->starts.emplace_back(Mark("Star " + std::to_string(i), p));
    for (int i = 0; i < 6; ++i) panel->bars.emplace_back(Mark("Bar " + std::to_string(i), p));

    // The selector and its bar.
    GameObject* guns = GameObject::Create("Guns", top);
    auto* selector = guns->AddComponent<WeopenSelectionManager>();
    store.selector = selector;
    selector->gunLevelUIManager = panel;
    GameObject* barObject = UiFactory::CreateObject("Gun Bar", ui, {400.0f, 60.0f});
    auto* bar = barObject->AddComponent<WeopenSelectionUIManager>();
    store.bar = bar;
    // Bar and selector refer to each other: a tapped button reaches the selector through the bar,
    // and the selector marks the stored gun's button through the bar at the start.
    bar->WeopenSelectionManager = selector;
    selector->WeopenSelectionUIManager = bar;

    // An empty settings list is accepted and gives a store with no guns and no buttons.
    for (std::size_t i = 0; i < gunSettings.size(); ++i) {
        const GunStoreGun& settings = gunSettings[i];
        const auto index = static_cast<int32_t>(i);
        GameObject* gunObject = GameObject::Create("Gun " + std::to_string(i), &guns->GetTransform());
        auto* gun = gunObject->AddComponent<GunController>();
        auto* level = gunObject->AddComponent<GunLevelManager>();
        level->currentGunLevel = settings.currentGunLevel;
        level->maxGunLevel = settings.maxGunLevel;
        level->priceToUpgrade = settings.priceToUpgrade;
        level->gunIndex = index;
        level->damageAmount = settings.damageAmount;
        level->FireRateTimePerSecond = settings.FireRateTimePerSecond;
        level->ammoCapacity = settings.ammoCapacity;
        level->isLocked = settings.isLocked;
        // The lock is written to both the level manager and the gun. The button and the selector
        // read the gun's copy, so setting only the level's copy would let a locked gun be chosen.
        gun->isLocked = settings.isLocked;
        level->gun = gun;
        level->gunLevelUIManager = panel;
        level->playerCurrancy = wallet;
        level->WeopenSelectionManager = selector;

        // Faces count from 1 while indices count from 0: gun 0 gets the object "Gun Button 0" with
        // the face "1".
        engine::Button* face = UiFactory::CreateButton("Gun Button " + std::to_string(i),
                                                       &barObject->GetTransform(), std::to_string(i + 1));
        auto* button = face->GetGameObject().AddComponent<WeopenSelectButton>();
        button->WeopenButtonImage = face->GetGameObject().GetComponent<engine::Image>();
        Transform* b = &face->GetTransform();
        button->UnlockGunIcon = Mark("Unlocked", b);
        button->UnlockGunSelectedIcon = Mark("Chosen", b);
        button->LockGunSelectedIcon = Mark("Locked", b);
        button->WeopenSelectionUIManager = bar;
        button->WeopenIndex = index;
        button->gunController = gun;
        // The listener holds a reference and looks the button up at each tap, so a tap does
        // nothing once the reference yields no button.
        face->onClick.AddListener([ref = engine::Ref<WeopenSelectButton>(button)] {
            if (WeopenSelectButton* tapped = ref.Get()) tapped->ActivateWeopenUI();
        });
        level->WeopenSelectButton = button;

        // These lists must grow together, once per gun. Skipping an entry in one of them would
        // shift every later index, and the panel would then show a different gun from the one in
        // hand.
        selector->Guns.emplace_back(gun);
        panel->gunLevelManagers.emplace_back(level);
        bar->WeopenSelectButtons.emplace_back(button);
        store.guns.emplace_back(gun);
        store.levels.emplace_back(level);
        store.buttons.emplace_back(button);
    }

    // The settings switches, with a few sources for the sound switch.
    GameObject* settings = UiFactory::CreateObject("Settings", ui, {200.0f, 100.0f});
    Transform* s = &settings->GetTransform();
    GameObject* sounds = GameObject::Create("Sounds", top);
    for (const char* name : {"Music", "Gun Sound", "Zombie Voice"}) {
        auto* source = GameObject::Create(name, &sounds->GetTransform())->AddComponent<engine::AudioSource>();
        store.sources.emplace_back(source);
    }
    auto* sound = settings->AddComponent<AudioSettings>();
    store.sound = sound;
    // Assigned after the loop above has filled the list, so the switch receives all three sources.
    sound->sceneAudioSrcs = store.sources;
    sound->audioEnableUI = Mark("Sound On", s);
    sound->audioDisableUI = Mark("Sound Off", s);
    auto* vibration = settings->AddComponent<PlayerVibrationManager>();
    store.vibration = vibration;
    vibration->vibrateOnUI = Mark("Vibration On", s);
    vibration->vibrateOffUI = Mark("Vibration Off", s);

    root->SetActive(true);
    return store;
}
