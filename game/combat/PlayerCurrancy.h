#pragma once
// The level reward that every zombie death adds its bounty to, and the label that shows it. Only the
// static reward and its label live here for now; the wallet (balance, its labels, paying the reward out,
// the doubling by advertisement) grows on this class with the progression module.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class PlayerCurrancy : public engine::Behaviour {
public:
    // The level reward collected so far; shared by all code, set to 0 whenever a wallet is created.
    static inline int32_t reward = 0;

    // "Reward: " followed by the reward (setting).
    engine::Ref<engine::Text> playerRewardText;

    void Awake() override;

    // Adds a bounty to the reward; the sum stops at the 32-bit limits instead of wrapping.
    static void AddReward(int32_t amount);
    // Writes "Reward: N" into the reward label.
    void ShowReward() const;
    static std::string RewardText();
};
