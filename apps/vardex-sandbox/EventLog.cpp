/*
 * Turns events and polled changes into log lines. Listeners and the drop hook write as things
 * happen, while LateUpdate compares the health and leak counts of watched objects with the ones it
 * stored last time and writes the differences. Every line passes through Write, which adds the
 * game time and picks the sink or standard output. WatchPlayer has to come before WatchScene,
 * which knows the player only by m_Player and would otherwise log its hits twice.
 */
#include "apps/vardex-sandbox/EventLog.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "framework/core/ShakeManager.h"
#include "framework/equipment/EquipmentItem.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemData.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemPickup.h"
#include "framework/player/PlayerInput_PC.h"

namespace Sandbox {
namespace {

// The log of the running sandbox, for the drop hook (a plain function the input calls).
engine::Ref<EventLog> s_Log;
// The hook that was installed before this log wrapped it. Once set, it also stops a second
// wrapping, after which the wrapper would call itself without end.
Vardex::PlayerInput_PC::DropHeldItemFn s_Drop = nullptr;

std::string Amount(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    return text;
}

// Bare hands, blades and throws are swung or thrown; everything else is fired.
const char* UseKind(const std::string& item) {
    // An item the database doesn't know gets an empty category and counts as a shot; an empty name
    // means bare hands and counts as a swing.
    const Vardex::ItemData* data = Vardex::ItemDatabase::Default()->GetItemData(item);
    const std::string category = data ? data->Category() : std::string();
    if (item.empty() || category == "Unarmed" || category == "Melee") return "swing";
    if (category == "Throwables") return "throw";
    if (category == "Tools") return "switch";
    return "shot";
}

}  // namespace

std::string EventLog::Line(float seconds, const std::string& kind, const std::string& details) {
    char time[32];
    std::snprintf(time, sizeof time, "%.2f", static_cast<double>(seconds));
    return std::string(time) + " " + kind + (details.empty() ? "" : " " + details);
}

std::string EventLog::PlainText(const std::string& text) {
    std::string plain;
    bool inTag = false;
    for (char c : text) {
        // Testing for "<" before the copy and for ">" after it drops both brackets. A "<" that is
        // never closed swallows the rest of the text, while a lone ">" is kept.
        if (c == '<') inTag = true;
        if (!inTag) plain += c;
        if (c == '>') inTag = false;
    }
    return plain;
}

void EventLog::Awake() {
    s_Log = this;
    Vardex::ItemPickup::MessagePushed.AddListener({this, &EventLog::OnMessage});
    Vardex::ShakeManager::ShakeEvent.AddListener({this, &EventLog::OnShake});
}

void EventLog::Start() {
    // A drop is told by wrapping the input's drop hook (the equipment installs it when it wakes).
    if (Vardex::PlayerInput_PC::s_DropHeldItem && !s_Drop) {
        s_Drop = Vardex::PlayerInput_PC::s_DropHeldItem;
        Vardex::PlayerInput_PC::s_DropHeldItem = [](Vardex::Player& p,
                                                    const std::shared_ptr<Vardex::SaveableItem>& held) {
            // A copy: the reference is the player's EquippedItem, which the drop empties.
            const std::shared_ptr<Vardex::SaveableItem> item = held;
            s_Drop(p, item);
            auto* inventory = p.Inventory();
            // Looks after the real drop has run: an item that still has a slot was not dropped, so
            // nothing is written.
            if (EventLog* log = s_Log.Get(); log && item && inventory && !inventory->GetItemSlot(item))
                log->Write("drop", item->Name());
        };
    }
}

void EventLog::OnDestroy() {
    Vardex::ItemPickup::MessagePushed.RemoveListener({this, &EventLog::OnMessage});
    Vardex::ShakeManager::ShakeEvent.RemoveListener({this, &EventLog::OnShake});
    // Clears the pointer only if it is still this log's, so a newer log that has taken over keeps
    // getting drops.
    if (s_Log.Get() == this) s_Log = nullptr;
}

void EventLog::Write(const std::string& kind, const std::string& details) {
    const std::string line = Line(engine::Time::GameTime(), kind, details);
    if (m_Sink) {
        m_Sink(line);
    } else {
        std::cout << line << '\n';
        // Flushed line by line, so a reader of the output sees each event at once and a crash
        // loses none already written.
        std::cout.flush();
    }
}

void EventLog::WatchPlayer(Vardex::Player& player, Vardex::EquipmentHandler& handler) {
    m_Player = &player;
    m_Handler = &handler;
    // The starting point for the first change; OnPlayerHealth tells a hit from a heal by comparing
    // with it.
    m_PlayerHealth = player.Health.Get();
    handler.ItemUsed.AddListener({this, &EventLog::OnItemUsed});
    player.Reload.AddStartListener({this, &EventLog::OnReloadStart});
    player.Health.AddChangeListener({this, &EventLog::OnPlayerHealth});
    player.Death.AddListener({this, &EventLog::OnDeath});
    player.Respawn.AddListener({this, &EventLog::OnRespawn});
}

void EventLog::WatchEntity(Vardex::LivingEntity& entity) {
    // Health is read first after the creature started (its vitals set the start value then).
    m_Entities.push_back({&entity, entity.GetGameObject().Name(), -1.0f});
}

void EventLog::WatchBreakable(Vardex::DestructibleObject& breakable) {
    m_Breakables.push_back({&breakable, breakable.GetGameObject().Name(), -1.0f, false});
}

void EventLog::WatchWaterBarrel(Vardex::WaterBarrel& barrel) {
    // Starts from 0, so leaks already there at the first check are written too.
    m_WaterBarrels.push_back({&barrel, barrel.GetGameObject().Name(), 0});
}

void EventLog::WatchScene() {
    // Takes what exists now: things created later need their own Watch call, and calling this
    // twice would list everything twice and double the lines.
    for (auto* entity : engine::FindObjectsByType<Vardex::LivingEntity>())
        if (entity != m_Player.Get()) WatchEntity(*entity);
    for (auto* breakable : engine::FindObjectsByType<Vardex::DestructibleObject>())
        WatchBreakable(*breakable);
    for (auto* barrel : engine::FindObjectsByType<Vardex::WaterBarrel>()) WatchWaterBarrel(*barrel);
}

std::string EventLog::HeldItemName() const {
    auto* handler = m_Handler.Get();
    const auto& item = handler ? handler->CurrentlyAttachedItem() : nullptr;
    return item ? item->Name() : std::string();
}

void EventLog::OnItemUsed(bool used, bool /*continuously*/) {
    if (!used) return;
    const std::string item = HeldItemName();
    // The empty name picks the kind first and only then becomes "Fists", since UseKind knows bare
    // hands by the empty name.
    Write(UseKind(item), item.empty() ? "Fists" : item);
}

void EventLog::OnReloadStart() {
    Write("reload", HeldItemName());
}

void EventLog::OnPlayerHealth(float health) {
    const float before = m_PlayerHealth;
    m_PlayerHealth = health;
    // A fall from 100 to 75 writes "hit Player 25.0"; a rise from 75 to 100 writes "heal 25.0".
    if (health < before) Write("hit", "Player " + Amount(before - health));
    // Coming back from 0 is the respawn, not a heal.
    if (health > before && before > 0.0f) Write("heal", Amount(health - before));
}

void EventLog::OnDeath() {
    Write("death");
}

void EventLog::OnRespawn() {
    Write("respawn");
}

void EventLog::OnMessage(const std::string& text, const engine::Color&, int) {
    const std::string plain = PlainText(text);
    static const std::string kPicked = "Picked up ";
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. It works on the text without tags, and other messages are ignored.
    if (plain.rfind(kPicked, 0) == 0) Write("pickup", plain.substr(kPicked.size()));
}

void EventLog::OnShake(const Vardex::ShakeEventData& shake) {
    // A blast is named after the watched creature (a barrel) it went off in, when there is one.
    std::string name;
    // Only creatures less than 1 unit away count, and the limit shrinks with each match: with one
    // at 0.8 and another at 0.3, the second gives the name.
    float best = 1.0f;
    for (const WatchedEntity& watched : m_Entities) {
        auto* entity = watched.entity.Get();
        // Uses the health stored by the last LateUpdate, not the current one; the -1 of a creature
        // not read yet passes as well.
        if (!entity || watched.health > 0.0f) continue;
        const float distance = (entity->GetTransform().Position() - shake.Position).Magnitude();
        if (distance < best) {
            best = distance;
            name = watched.name;
        }
    }
    if (name.empty()) {
        char at[64];
        std::snprintf(at, sizeof at, "at %.1f %.1f %.1f", static_cast<double>(shake.Position.x),
                      static_cast<double>(shake.Position.y), static_cast<double>(shake.Position.z));
        name = at;
    }
    Write("explosion", name);
}

void EventLog::LateUpdate() {
    for (WatchedEntity& watched : m_Entities) {
        auto* entity = watched.entity.Get();
        if (!entity) continue;
        const float health = entity->Health.Get();
        // A stored -1 means no reading yet, so the first pass only stores the health. After that,
        // 100 followed by 75 writes a hit of 25.0.
        if (watched.health >= 0.0f && health < watched.health)
            Write("hit", watched.name + " " + Amount(watched.health - health));
        watched.health = health;
    }
    for (WatchedBarrel& watched : m_WaterBarrels) {
        auto* barrel = watched.barrel.Get();
        // A barrel that is gone keeps its stored count, so the loop below writes nothing for it.
        const size_t leaks = barrel ? barrel->WaterLeaks().size() : watched.leaks;
        // One line for each new leak: going from 1 to 3 writes two.
        for (; watched.leaks < leaks; ++watched.leaks) Write("leak", watched.name);
    }
    for (WatchedBreakable& watched : m_Breakables) {
        if (watched.broken) continue;
        auto* breakable = watched.breakable.Get();
        // A breakable that is gone counts as having 0 health, so its remaining health is written
        // as a last hit before the break: 30 left gives "hit Crate 1 30.0", then "break Crate 1".
        const float health = breakable ? breakable->CurrentHealth() : 0.0f;
        if (watched.health >= 0.0f && health < watched.health)
            Write("hit", watched.name + " " + Amount(watched.health - health));
        watched.health = health;
        if (!breakable || breakable->IsDestroyed()) {
            // Entries stay in the list, so this mark is what keeps the break from being written
            // again every frame.
            watched.broken = true;
            Write("break", watched.name);
        }
    }
}

}  // namespace Sandbox
