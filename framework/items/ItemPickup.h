#pragma once
// An item lying in the world. It carries one SaveableItem (made from m_Item and m_ItemCount when it
// wakes, or the very item an inventory dropped) and moves it into the player's inventory: when the
// player uses it through the interaction ray (InteractionBased), or when the player walks into its
// trigger sphere (TriggerBased). When the target container is full and the player holds an item, taking
// the pickup swaps the held item for it (after m_SwapTime of holding interact while the HUD has set
// NeedToSwap).
//
// The messages for the player ("Picked up <color=#F99921>Pistol</color>", "Inventory Full") are sent
// through the static MessagePushed (text, colour, size); the HUD's message displayer listens to it.
//
// A stack that fits only in part stays in the world with the rest, and its text shows the new count.

#include <string>

#include "engine/math/Color.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "framework/core/Message.h"
#include "framework/items/InteractiveObject.h"
#include "framework/items/ItemContainerFlags.h"
#include "framework/items/SaveableItem.h"

namespace Vardex {

class ItemPickup : public InteractiveObject {
public:
    enum class PickUpMethod { TriggerBased = 0, InteractionBased = 1 };

    // Text, colour and size of a message for the player.
    static inline Message<std::string, engine::Color, int> MessagePushed;
    static constexpr int kMessageSize = 16;

    // How long the swap has been held, seconds.
    float InterractionProgress = 0.0f;
    PickUpMethod m_PickUpMethod = PickUpMethod::InteractionBased;
    // Radius of the trigger sphere of a TriggerBased pickup (0 to 2).
    float m_TriggerRadius = 0.5f;
    float m_SwapTime = 0.5f;
    std::string m_Item;
    int m_ItemCount = 1;
    ItemContainerFlags m_TargetContainers = ItemContainerFlags::AmmoPouch;
    SoundPlayer m_CollideSounds;
    SoundPlayer m_PickupSounds;
    // Squared speed above which a collision sounds.
    float m_PlayCollideSoundThresshold = 1.0f;
    engine::LayerMask m_LayerMask{engine::LayerMask::Bit(engine::LayerMask::Default)};
    engine::Color m_BaseMessageColor{1.0f, 1.0f, 1.0f, 0.678f};
    engine::Color m_ItemCountColor{0.976f, 0.6f, 0.129f, 1.0f};
    engine::Color m_InventoryFullColor{1.0f, 0.0f, 0.0f, 1.0f};

    ItemPickup() = default;
    // Copies the settings; the item, the text remembered and the run-time state are made again on Awake.
    ItemPickup(const ItemPickup& other);

    bool NeedToSwap() const noexcept { return m_NeedToSwap; }
    void SetNeedToSwap(bool needToSwap) noexcept { m_NeedToSwap = needToSwap; }
    float SwapTime() const noexcept { return m_SwapTime; }
    ItemContainerFlags TargetContainers() const noexcept { return m_TargetContainers; }
    const SaveableItemPtr& ItemInstance() const noexcept { return m_ItemInstance; }

    void Awake() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;

    void OnInteractionStart(Player& player) override;
    void OnInteractionUpdate(Player& player) override;
    void OnInteractionEnd(Player& player) override;

    // This very item becomes the pickup's item (the inventory's drop); the text follows it.
    void SetItem(SaveableItemPtr item);
    // Switches taking it on or off: the interaction of an InteractionBased pickup, the trigger of a
    // TriggerBased one.
    void EnablePickup(bool enable);
    using InteractiveObject::SetInteractionText;
    // The configured text with {0} = the item's name in upper case, and " x <count>" for a stack.
    void SetInteractionText(const SaveableItemPtr& item);
    // Refreshes the text (the hook for restoring saved state).
    void OnLoad() { SetInteractionText(m_ItemInstance); }
    // Destroys the pickup after `delay` seconds of game time.
    void DestroyAfter(float delay);

    // Moves the item into the player's inventory (or swaps it for the held one); destroys the pickup
    // once the whole item was taken.
    void OnPickUp(Player& player);

private:
    void PushMessage(const std::string& text) const {
        MessagePushed.Send(text, m_BaseMessageColor, kMessageSize);
    }
    void PushPickedUp(int count);

    bool m_NeedToSwap = false;
    SaveableItemPtr m_ItemInstance;
    std::string m_InitialInteractionText;
    engine::Ref<engine::Rigidbody> m_RigidB;
    engine::Ref<engine::SphereCollider> m_Trigger;
    float m_NextTimePlayCollideSound = 0.0f;
};

}  // namespace Vardex
