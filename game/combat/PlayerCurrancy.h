#pragma once
// The wallet: the player's currency balance while a scene runs, shown on two labels and saved in the
// player record's playerCurrancy after every change (each change also reported to analytics), and the
// level reward that every zombie death adds its bounty to. The end panel pays the reward into the
// balance, once per level, and can first double it for a rewarded advertisement; a further button pays a
// fixed amount for an advertisement.
//
// Amounts are held to the 32-bit range (a sum or a doubling past it stays at the bound). The balance is
// not checked here: the gun upgrade checks that it covers a price before it charges.
//
// Two waits follow the rewarded placement as they are meant to: the doubling waits for the placement's
// grant flag, which is never consumed (an earlier grant still set doubles at once; two waiting doublings
// both see one grant), and the payment for an advertisement waits only for the placement to exist, so it
// pays at once whether or not the advertisement is watched.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Text;
}

class PlayerCurrancy : public engine::Behaviour {
public:
    // The balance; the property CurrentPlayerMoney() reads it.
    int32_t currentPlayerMoney = 0;
    // The balance labels of the playing view and of the gun store (settings).
    engine::Ref<engine::Text> playerMoneyTextUI;
    engine::Ref<engine::Text> playerMoneyTextStoreUI;
    // The end panel's double-reward button, hidden once the reward has been doubled (setting).
    engine::Ref<engine::GameObject> doubleRewardButton;
    // "Reward: " followed by the reward (setting).
    engine::Ref<engine::Text> playerRewardText;
    // Written after the balance.
    std::string playercurrancy = "$";

    // The level reward collected so far; shared by all code, set to 0 whenever a wallet is created.
    static inline int32_t reward = 0;
    // Set once the level reward has been paid; cleared whenever a wallet is created.
    static inline bool isRewardPaid = false;

    int32_t CurrentPlayerMoney() const { return currentPlayerMoney; }

    void Awake() override;
    void Start() override;

    // Each saves the balance and reports "currency_gained" / "currency_spent" with the new balance; the
    // labels are left to UpdateCurrancyUI.
    void AddMoney(int32_t money);
    void SubstracteMoney(int32_t amount);
    // "250$" on both balance labels.
    void UpdateCurrancyUI();

    // Reads the balance from the player record, creating the record (balance 0) when there is none.
    void LoadPlayerCurrancyData();
    // Writes the balance into the record; false, and nothing written, when there is no record.
    bool SavePlayerCurrancyData();

    // Pays the level reward into the balance; a second call in the same level pays nothing. The reward
    // keeps its value for the label.
    void GetReward();
    // Shows a rewarded advertisement (when the internet is reachable) and doubles the reward once the
    // placement reports a grant; the doubled reward is paid by a later GetReward.
    void DoubletheReward();
    // With the internet reachable: shows a rewarded advertisement and pays moneyReward as soon as the
    // placement exists. Without it: nothing.
    void GetRewardCurrancy(int32_t moneyReward);

    // Adds a bounty to the reward.
    static void AddReward(int32_t amount);
    // Writes "Reward: N" into the reward label.
    void ShowReward() const;
    static std::string RewardText();
    // "250$" for this wallet's sign.
    std::string MoneyText() const;

private:
    void ChangeMoney(int32_t newBalance, const char* event);
    engine::Routine DoubleRewardWhenGranted();
    engine::Routine PayWhenPlacementExists(int32_t moneyReward);
};
