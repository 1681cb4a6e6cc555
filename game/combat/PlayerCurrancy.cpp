#include "game/combat/PlayerCurrancy.h"

#include <limits>

#include "engine/math/TextFormat.h"
#include "engine/ui/Text.h"

void PlayerCurrancy::Awake() {
    reward = 0;
}

void PlayerCurrancy::AddReward(int32_t amount) {
    const int64_t sum = static_cast<int64_t>(reward) + amount;
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    reward = static_cast<int32_t>(sum < lowest ? lowest : sum > highest ? highest : sum);
}

std::string PlayerCurrancy::RewardText() {
    return "Reward: " + engine::FormatInt(reward);
}

void PlayerCurrancy::ShowReward() const {
    if (engine::Text* label = playerRewardText.Get()) label->SetText(RewardText());
}
