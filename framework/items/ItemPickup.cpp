/*
 * Carries one item from the world into the player's inventory. Awake makes the item from the
 * configured name and count and remembers the raw text; after that an interaction, a completed
 * hold or a trigger contact leads to OnPickUp. There the item is swapped for the held one, stored
 * whole, stored in part with the text refreshed, or refused with a message. Collisions take no
 * part in this and just play a sound, spaced out by a timer.
 */
#include "framework/items/ItemPickup.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "framework/core/ColorUtils.h"
#include "framework/items/Inventory.h"
#include "framework/items/ItemDatabase.h"

namespace Vardex {

namespace {

// `format` with every "{0}" replaced by `argument`.
std::string FormatFirst(std::string format, const std::string& argument) {
    // The search goes on behind the inserted text, so an argument that itself contains {0} is not
    // expanded again and the loop ends.
    for (size_t at = format.find("{0}"); at != std::string::npos;
         at = format.find("{0}", at + argument.size()))
        format.replace(at, 3, argument);
    return format;
}

Inventory* InventoryOf(Player& player) {
    if (Inventory* inventory = player.Inventory()) return inventory;
    return player.GetComponentInChildren<Inventory>(true);
}

constexpr float kFirstCollideSoundDelay = 0.025f;
constexpr float kCollideSoundPause = 0.5f;

}  // namespace

// m_ItemInstance is left out: a copy makes its own item in Awake instead of sharing one stack with
// the original.
ItemPickup::ItemPickup(const ItemPickup& other)
    : InteractiveObject(other),
      m_PickUpMethod(other.m_PickUpMethod),
      m_TriggerRadius(other.m_TriggerRadius),
      m_SwapTime(other.m_SwapTime),
      m_Item(other.m_Item),
      m_ItemCount(other.m_ItemCount),
      m_TargetContainers(other.m_TargetContainers),
      m_CollideSounds(other.m_CollideSounds),
      m_PickupSounds(other.m_PickupSounds),
      m_PlayCollideSoundThresshold(other.m_PlayCollideSoundThresshold),
      m_LayerMask(other.m_LayerMask),
      m_BaseMessageColor(other.m_BaseMessageColor),
      m_ItemCountColor(other.m_ItemCountColor),
      m_InventoryFullColor(other.m_InventoryFullColor),
      m_Trigger(other.m_Trigger) {
    // A copy of a pickup that already woke starts from the configured text, not the formatted one.
    if (other.IsAwake()) m_InteractionText = other.m_InitialInteractionText;
}

void ItemPickup::Awake() {
    // Must come before SetInteractionText below, which builds from this text. For the same reason
    // SetItem belongs after Awake, which can also replace the item.
    m_InitialInteractionText = m_InteractionText;
    if (m_PickUpMethod != PickUpMethod::InteractionBased) m_InteractionEnabled = false;
    const ItemDatabase* database = ItemDatabase::Default();
    if (const ItemData* data = database ? database->GetItemData(m_Item) : nullptr)
        m_ItemInstance = SaveableItem::Create(*data, m_ItemCount);
    // A trigger assigned beforehand is kept as it is, without m_TriggerRadius being applied.
    if (m_PickUpMethod == PickUpMethod::TriggerBased && !m_Trigger) {
        m_Trigger =
            GetGameObject().AddComponent<engine::SphereCollider>(std::clamp(m_TriggerRadius, 0.0f, 2.0f));
        m_Trigger->SetIsTrigger(true);
    }
    if (m_ItemInstance) SetInteractionText(m_ItemInstance);
    m_RigidB = GetComponent<engine::Rigidbody>();
    m_NextTimePlayCollideSound = engine::Time::GameTime() + kFirstCollideSoundDelay;
}

// The name is read before the move empties `item`. Null clears the item and its name but leaves
// the old text standing.
void ItemPickup::SetItem(SaveableItemPtr item) {
    m_Item = item ? item->Name() : std::string();
    m_ItemInstance = std::move(item);
    SetInteractionText(m_ItemInstance);
}

void ItemPickup::EnablePickup(bool enable) {
    m_InteractionEnabled = enable && m_PickUpMethod == PickUpMethod::InteractionBased;
    if (engine::SphereCollider* trigger = m_Trigger.Get()) trigger->SetEnabled(enable);
}

// Starts from the remembered text, not the shown one, so a repeated call replaces the count
// instead of adding another. "Pick up {0}" with 30 of "Rounds" becomes "Pick up ROUNDS x 30", and
// with a single one "Pick up ROUNDS".
void ItemPickup::SetInteractionText(const SaveableItemPtr& item) {
    if (!item) return;
    std::string format = m_InitialInteractionText;
    if (item->CurrentStackSize() > 1) format += " x " + std::to_string(item->CurrentStackSize());
    std::string name = item->Name();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    m_InteractionText = FormatFirst(std::move(format), name);
}

void ItemPickup::DestroyAfter(float delay) {
    engine::Destroy(&GetGameObject(), delay);
}

void ItemPickup::OnInteractionStart(Player& player) {
    InteractiveObject::OnInteractionStart(player);
    if (!m_NeedToSwap)
        OnPickUp(player);
    else
        InterractionProgress = 0.0f;
}

void ItemPickup::OnInteractionUpdate(Player& player) {
    if (!m_NeedToSwap) return;
    InterractionProgress += engine::Time::DeltaTime();
    // Strictly more: with m_SwapTime 0.5 and frames of 0.25 s, the third frame triggers (0.75),
    // not the second (0.5).
    if (InterractionProgress > m_SwapTime) {
        // One try per full hold: a refused swap does not repeat (and message) every frame.
        InterractionProgress = 0.0f;
        OnPickUp(player);
    }
}

void ItemPickup::OnInteractionEnd(Player& player) {
    InteractiveObject::OnInteractionEnd(player);
    InterractionProgress = 0.0f;
}

void ItemPickup::OnTriggerEnter(engine::Collider& other) {
    if (m_PickUpMethod != PickUpMethod::TriggerBased) return;
    Player* player = other.GetComponent<Player>();
    if (!player) player = other.GetComponentInParent<Player>();
    if (player) OnPickUp(*player);
}

void ItemPickup::OnPickUp(Player& player) {
    if (!m_ItemInstance) {
        engine::Debug::LogError("Item Instance is null, can't pick up anything.");
        return;
    }
    Inventory* inventory = InventoryOf(player);
    if (!inventory) return;
    ItemContainerPtr target = inventory->GetContainerWithFlags(m_TargetContainers);
    // Try stands last because it hands the item over, so a full target and a held item must be
    // established first. If it refuses, the normal way below still runs.
    if (target && target->ContainerIsFull() && player.EquippedItem.Get() &&
        player.SwapItems.Try(m_ItemInstance)) {
        engine::Destroy(&GetGameObject());
        return;
    }
    // Read before AddItem, which may lower this same stack. With 30 rounds and room for 10,
    // AddItem returns false, 20 remain and `taken` is 10; when it returns true, the whole of
    // `before` counts as taken.
    const int before = m_ItemInstance->CurrentStackSize();
    const bool stored = inventory->AddItem(m_ItemInstance, m_TargetContainers);
    const int taken = stored ? before : before - m_ItemInstance->CurrentStackSize();
    if (taken <= 0) {
        PushMessage(
            FormatFirst("<color={0}>Inventory Full</color>", ColorUtils::ColorToHex(m_InventoryFullColor)));
        return;
    }
    PushPickedUp(taken);
    m_PickupSounds.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
    if (stored)
        engine::Destroy(&GetGameObject());
    else
        SetInteractionText(m_ItemInstance);  // the rest stays in the world
}

void ItemPickup::PushPickedUp(int count) {
    const ItemData* data = m_ItemInstance->Data();
    std::string text = "Picked up <color=" + ColorUtils::ColorToHex(m_ItemCountColor) + ">" +
                       m_ItemInstance->Name() + "</color>";
    if (data && data->StackSize() > 1) text += " x " + std::to_string(count);
    PushMessage(text);
}

void ItemPickup::OnCollisionEnter(const engine::Collision& collision) {
    engine::Rigidbody* body = m_RigidB.Get();
    engine::Collider* other = collision.collider.Get();
    if (!body || !other || other->IsTrigger()) return;
    if ((m_LayerMask.value & engine::LayerMask::Bit(other->GetGameObject().Layer())) == 0) return;
    const float now = engine::Time::GameTime();
    if (now <= m_NextTimePlayCollideSound) return;
    // The pickup's own squared speed decides whether it sounds, the squared impact speed sets the
    // value passed on: 1.0 gives 0.2, while 4.0 gives 0.8, cut to 0.3.
    if (body->Velocity().SqrMagnitude() > m_PlayCollideSoundThresshold)
        m_CollideSounds.PlayAtPosition(
            ItemSelection::Method::Random, GetTransform().Position(),
            std::clamp(collision.relativeVelocity.SqrMagnitude() / 5.0f, 0.1f, 0.3f));
    // The pause also starts after a hit too slow to sound, so a harder hit within the next 0.5 s
    // is silent.
    m_NextTimePlayCollideSound = now + kCollideSoundPause;
}

}  // namespace Vardex
