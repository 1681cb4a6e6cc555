#pragma once
// Sets the next-gun display's goal when the end panel shows: the share of the next locked gun's price
// (its first upgrade price in the gun catalog) that the balance will hold once the level reward is paid,
// and the gun's name on its label. With no gun left to unlock the label says so and the goal is 100.

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

class NextGunProgressUI;
class PlayerCurrancy;

class NextGunGoal : public engine::Behaviour {
public:
    engine::Ref<NextGunProgressUI> progress;
    engine::Ref<PlayerCurrancy> wallet;
    engine::Ref<engine::Text> nameLabel;

    void OnEnable() override;
    // 0..100: how much of `price` `money` covers (100 for a price of 0 or less).
    static int Percent(int64_t money, int64_t price);
};
