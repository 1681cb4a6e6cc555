/*
 * Earning and spending both end in ChangeMoney, which updates the balance in memory, then in the
 * save record, and then reports it. The level reward takes a separate path: AddReward fills a
 * static total, a granted advertisement may double it, and GetReward moves it into the balance.
 * Awake has to run before any of this, because it loads the balance and clears the reward state
 * shared by all wallets.
 */
#include "game/combat/PlayerCurrancy.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Messages.h"
#include "engine/math/TextFormat.h"
#include "engine/ui/Text.h"
#include "game/combat/CurrencyMath.h"
#include "game/combat/RewardedAds.h"
#include "game/flow/GameAnalytics.h"
#include "game/flow/FileHandler.h"
#include "game/flow/PlayerData.h"

namespace {

// Initialising this constant performs the registrations; its value is not read here. The && chain
// tries each name only after the one before it has succeeded.
const bool registered = engine::Messages::Register<&PlayerCurrancy::GetReward>("GetReward") &&
                        engine::Messages::Register<&PlayerCurrancy::DoubletheReward>("DoubletheReward") &&
                        engine::Messages::Register<&PlayerCurrancy::GetRewardCurrancy>("GetRewardCurrancy");

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->SetText(text);
}

}  // namespace

void PlayerCurrancy::Awake() {
    LoadPlayerCurrancyData();
    // Both fields are static and outlive the component, so without this reset a new level would
    // start with the last level's reward, already marked as paid.
    reward = 0;
    isRewardPaid = false;
}

void PlayerCurrancy::Start() {
    UpdateCurrancyUI();
}

void PlayerCurrancy::LoadPlayerCurrancyData() {
    // A file that is there but holds no record is treated like a missing one: a fresh default record.
    const std::optional<PlayerData> record =
        FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName);
    if (record) {
        currentPlayerMoney = record->playerCurrancy;
        return;
    }
    // Saves a whole default record, not just a balance, so the other settings in it start from
    // PlayerData's own defaults.
    PlayerData fresh;
    fresh.playerCurrancy = 0;
    currentPlayerMoney = 0;
    FileHandler::SaveToJSON(fresh, FileHandler::PlayerDataSaveFileName);
}

bool PlayerCurrancy::SavePlayerCurrancyData() {
    // Changes only the balance field; the same record also holds the vibration and sound switches,
    // which must survive a purchase.
    return FileHandler::UpdateJSON<PlayerData>(
        FileHandler::PlayerDataSaveFileName,
        [this](PlayerData& record) { record.playerCurrancy = currentPlayerMoney; });
}

// Takes the complete new balance, not a difference, so callers do the bounded arithmetic first.
void PlayerCurrancy::ChangeMoney(int32_t newBalance, const char* event) {
    currentPlayerMoney = newBalance;
    SavePlayerCurrancyData();
    const std::string name = event;
    // For "currency_gained" and a balance of 250 the text sent is {currency_gained :250}.
    GameAnalytics::Client().LogEvent(name, "{" + name + " :" + engine::FormatInt(currentPlayerMoney) + "}");
}

void PlayerCurrancy::AddMoney(int32_t money) {
    ChangeMoney(currency::Add(currentPlayerMoney, money), "currency_gained");
}

void PlayerCurrancy::SubstracteMoney(int32_t amount) {
    ChangeMoney(currency::Subtract(currentPlayerMoney, amount), "currency_spent");
}

std::string PlayerCurrancy::MoneyText() const {
    return engine::FormatInt(currentPlayerMoney) + playercurrancy;
}

void PlayerCurrancy::UpdateCurrancyUI() {
    const std::string text = MoneyText();
    SetLabel(playerMoneyTextStoreUI, text);
    SetLabel(playerMoneyTextUI, text);
}

void PlayerCurrancy::GetReward() {
    // A call made while the reward is still 0 also uses up the payment: bounties added later stay
    // unpaid until a new wallet clears the flag.
    if (isRewardPaid) return;
    isRewardPaid = true;
    AddMoney(reward);
}

void PlayerCurrancy::DoubletheReward() {
    if (engine::Application::IsInternetReachable()) RewardedAds::Show();
    StartRoutine(DoubleRewardWhenGranted());
}

engine::Routine PlayerCurrancy::DoubleRewardWhenGranted() {
    co_await engine::Until{&RewardedAds::Granted};
    // A reward of 120 becomes 240 here, and a second waiting routine would then make it 480.
    reward = currency::Double(reward);
    ShowReward();
    if (engine::GameObject* button = doubleRewardButton.Get()) button->SetActive(false);
}

void PlayerCurrancy::GetRewardCurrancy(int32_t moneyReward) {
    if (!engine::Application::IsInternetReachable()) return;
    RewardedAds::Show();
    StartRoutine(PayWhenPlacementExists(moneyReward));
}

// The amount is passed by value, so the coroutine keeps its own copy while it is suspended.
engine::Routine PlayerCurrancy::PayWhenPlacementExists(int32_t moneyReward) {
    co_await engine::Until{[] { return RewardedAds::Placement() != nullptr; }};
    AddMoney(moneyReward);
}

void PlayerCurrancy::AddReward(int32_t amount) {
    reward = currency::Add(reward, amount);
}

std::string PlayerCurrancy::RewardText() {
    return "Reward: " + engine::FormatInt(reward);
}

void PlayerCurrancy::ShowReward() const {
    SetLabel(playerRewardText, RewardText());
}
