#pragma once
// What happened in the sandbox, as plain lines, one per event, each led by the game time in seconds:
//
//   12.35 shot Pistol
//   12.35 hit Dummy 2 25.0
//   14.02 reload Pistol
//   20.10 pickup Shotgun
//   31.70 drop Shotgun
//   40.52 heal 30.0
//   44.18 break Crate 1
//   45.02 leak Water Barrel
//   47.90 explosion Barrel 1
//   55.00 death
//   58.02 respawn
//
// It listens to the player's bus (uses of the held item, reloads, health, death, respawn), the pickups'
// messages and the blasts' shake announcements, and watches the breakables and the creatures it is given
// (their health once per frame after everything else ran). Headless runs with one seed print the same lines.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "framework/core/LivingEntity.h"
#include "framework/core/Player.h"
#include "framework/core/ShakeEventData.h"
#include "framework/equipment/EquipmentHandler.h"
#include "framework/world/DestructibleObject.h"
#include "framework/world/WaterBarrel.h"

namespace Sandbox {

class EventLog : public engine::Behaviour {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Where lines go (standard output when unset).
    Sink m_Sink;

    void WatchPlayer(Vardex::Player& player, Vardex::EquipmentHandler& handler);
    // Hits (health lost) of a creature or a barrel, under its object's name.
    void WatchEntity(Vardex::LivingEntity& entity);
    // Hits and the break of a breakable.
    void WatchBreakable(Vardex::DestructibleObject& breakable);
    // Every new leak of a water barrel.
    void WatchWaterBarrel(Vardex::WaterBarrel& barrel);
    // Every watchable thing of the loaded scenes: creatures other than the player, breakables, water
    // barrels.
    void WatchScene();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // The line as written: "<seconds with two decimals> <kind>[ <details>]".
    static std::string Line(float seconds, const std::string& kind, const std::string& details);
    // Markup out: "Picked up <color=#F99921>Pistol</color>" reads "Picked up Pistol".
    static std::string PlainText(const std::string& text);

private:
    struct WatchedEntity {
        engine::Ref<Vardex::LivingEntity> entity;
        std::string name;
        float health;
    };
    struct WatchedBarrel {
        engine::Ref<Vardex::WaterBarrel> barrel;
        std::string name;
        size_t leaks;
    };
    struct WatchedBreakable {
        engine::Ref<Vardex::DestructibleObject> breakable;
        std::string name;
        float health;
        bool broken;
    };

    void Write(const std::string& kind, const std::string& details = {});
    std::string HeldItemName() const;
    void OnItemUsed(bool used, bool continuously);
    void OnReloadStart();
    void OnPlayerHealth(float health);
    void OnDeath();
    void OnRespawn();
    void OnMessage(const std::string& text, const engine::Color& color, int size);
    void OnShake(const Vardex::ShakeEventData& shake);

    engine::Ref<Vardex::Player> m_Player;
    engine::Ref<Vardex::EquipmentHandler> m_Handler;
    float m_PlayerHealth = 0.0f;
    std::vector<WatchedEntity> m_Entities;
    std::vector<WatchedBreakable> m_Breakables;
    std::vector<WatchedBarrel> m_WaterBarrels;
};

}  // namespace Sandbox
