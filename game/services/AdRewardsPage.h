#pragma once
// Every reward button of the game on one page, wired to the game's own components: the wallet (doubled
// level reward, collecting it, currency for an advertisement), the shot ray (double damage), the
// player's health (heal, shield), the grenade thrower (a free grenade), the gun levels (upgrade and
// unlock for an advertisement), the next level with its interstitial, and the review and privacy
// buttons. A column of labels shows what each has paid. `deadstop --ads-test` opens it, with the
// advertisement panel of the local ad network in the window; the tests press the same buttons headless.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "game/progression/GunStore.h"

namespace engine {
class Button;
class Scene;
class Text;
}  // namespace engine

class GunRayCast;
class PlayerHealth;
class ThrowableController;

class AdRewardsPage : public engine::Behaviour {
public:
    // The level reward the page starts with, as if a level's zombies had paid it.
    static constexpr int32_t kStartReward = 50;
    static constexpr int32_t kCurrencyForAd = 100;
    static constexpr float kBoostSeconds = 10.0f;
    // The player starts hurt, so the heal has something to do.
    static constexpr float kStartDamage = 60.0f;

    GunStore store;
    engine::Ref<PlayerHealth> health;
    engine::Ref<GunRayCast> shotRay;
    engine::Ref<ThrowableController> thrower;
    struct NamedButton {
        std::string label;
        engine::Ref<engine::Button> button;
    };
    std::vector<NamedButton> buttons;
    std::vector<engine::Ref<engine::Text>> lines;

    // Builds the page in the scene being built (the builder of the "AdsTest" scene).
    static AdRewardsPage* Build();
    static void BuildScene(engine::Scene& scene);
    // The button of that label, or null.
    engine::Button* Find(const std::string& label) const;
    // The label lines, as shown.
    std::vector<std::string> Lines() const;

    void Start() override;
    void Update() override;

private:
    struct Shown {
        int32_t balance = -1, reward = -1, gunLevel = -1, damage = -1, grenades = -1;
        float health = -1.0f;
        bool unlocked = false, shielded = false, internet = false, manager = false, ready = false,
             granted = false;
        bool operator==(const Shown&) const = default;
    };
    Shown Current() const;
    void Show(const Shown& shown);

    Shown shown_;
};
