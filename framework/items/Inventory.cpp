/*
 * Keeps two lists that share the same container objects: the ones built from settings, and all
 * attached ones. EnsureContainers fills both once, on waking or on an earlier query, and the
 * queries then walk the full list and leave slot and stack rules to the containers. Changes travel
 * up from slot to container to ContainerChanged. Dropping goes through TryDropItem, which decides
 * whether the item may leave, and DropItem, which places and throws the pickup.
 */
#include "framework/items/Inventory.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemPickup.h"

namespace Vardex {

// The container lists and the built flag are left at their defaults, so EnsureContainers runs
// afresh for the copy instead of sharing slots with the original.
Inventory::Inventory(const Inventory& other)
    : LivingEntityComponent(other),
      m_InitialContainers(other.m_InitialContainers),
      m_DropItemsOnDeath(other.m_DropItemsOnDeath),
      m_DropSounds(other.m_DropSounds),
      m_DropOffset(other.m_DropOffset),
      m_DropAngularFactor(other.m_DropAngularFactor),
      m_DropSpeed(other.m_DropSpeed),
      m_WallsLayer(other.m_WallsLayer) {}

void Inventory::Awake() {
    if (!ItemDatabase::Default()) {
        engine::Debug::LogError("No ItemDatabase found, this storage component will be disabled!");
        SetEnabled(false);
        // Leaving here means that no death listener is added and the entity's m_Inventory is not
        // set.
        return;
    }
    if (LivingEntity* entity = Entity()) {
        entity->Death.AddListener({this, &Inventory::OnDeath});
        if (!entity->m_Inventory) entity->m_Inventory = this;
    }
    EnsureContainers();
}

void Inventory::EnsureContainers() {
    if (m_ContainersBuilt) return;
    // Set before the loop, so that a nested call during generation returns at once instead of
    // building a second set.
    m_ContainersBuilt = true;
    for (const ContainerGenerator& generator : m_InitialContainers) {
        ItemContainerPtr container = generator.GenerateContainer(&GetTransform());
        // Subscribed after the generators have filled the slots, so the starting items are not
        // announced through ContainerChanged.
        container->Changed.AddListener({this, &Inventory::OnContainerChanged});
        m_SavableContainers.push_back(std::move(container));
    }
    // Copies pointers, not containers. From here on AddContainer changes only this list, while
    // GetItemSlot keeps searching the built ones.
    m_AllContainers = m_SavableContainers;
}

void Inventory::OnContainerChanged(const ItemSlotPtr&) {
    try {
        ContainerChanged.Send();
    } catch (...) {
        // A listener's failure must not undo or block the change.
    }
}

const std::vector<ItemContainerPtr>& Inventory::Containers() {
    EnsureContainers();
    return m_AllContainers;
}

void Inventory::AddContainer(const ItemContainerPtr& container, bool add) {
    EnsureContainers();
    if (!container) return;
    auto it = std::find(m_AllContainers.begin(), m_AllContainers.end(), container);
    // Attaching a container twice does nothing, which keeps it to one listener and so one
    // ContainerChanged per change.
    if (add && it == m_AllContainers.end()) {
        m_AllContainers.push_back(container);
        container->Changed.AddListener({this, &Inventory::OnContainerChanged});
    } else if (!add && it != m_AllContainers.end()) {
        m_AllContainers.erase(it);
        container->Changed.RemoveListener({this, &Inventory::OnContainerChanged});
    }
}

ItemContainerPtr Inventory::GetContainerWithFlags(ItemContainerFlags flags) {
    for (const ItemContainerPtr& container : Containers())
        if (MatchesFlags(container->Flag(), flags)) return container;
    return nullptr;
}

ItemContainerPtr Inventory::GetContainerWithName(std::string_view name) {
    for (const ItemContainerPtr& container : Containers())
        if (container->Name() == name) return container;
    return nullptr;
}

int Inventory::AddItem(std::string_view itemName, int amountToAdd, ItemContainerFlags flags) {
    ItemContainerPtr container = GetContainerWithFlags(flags);
    return container ? container->AddItem(itemName, amountToAdd) : 0;
}

bool Inventory::AddItem(const SaveableItemPtr& item, ItemContainerFlags flags) {
    if (!item) return false;
    // A container that takes only part of a stack returns false but lowers the item's count, so
    // the next one is offered the rest. Of 50 units, 20 placed in the first leave 30 for the
    // second.
    for (const ItemContainerPtr& container : Containers())
        if (MatchesFlags(container->Flag(), flags) && container->AddItem(item)) return true;
    return false;
}

bool Inventory::RemoveItem(const SaveableItemPtr& item) {
    for (const ItemContainerPtr& container : Containers())
        if (container->RemoveItem(item)) return true;
    return false;
}

int Inventory::RemoveItems(std::string_view itemName, int amountToRemove, ItemContainerFlags flags) {
    int removed = 0;
    for (const ItemContainerPtr& container : Containers()) {
        if (removed >= amountToRemove) break;
        // Each container is asked only for what is still missing: of 30 wanted, 12 found in the
        // first leave 18 to ask of the next. An amount of 0 or less removes nothing.
        if (MatchesFlags(container->Flag(), flags))
            removed += container->RemoveItem(itemName, amountToRemove - removed);
    }
    return removed;
}

int Inventory::GetItemCount(std::string_view itemName) {
    int count = 0;
    for (const ItemContainerPtr& container : Containers()) count += container->GetItemCount(itemName);
    return count;
}

ItemSlotPtr Inventory::GetItemSlot(const SaveableItemPtr& item) {
    EnsureContainers();
    for (const ItemContainerPtr& container : m_SavableContainers)
        if (const int position = container->GetPositionOfItem(item); position >= 0)
            return (*container)[position];
    return nullptr;
}

bool Inventory::TryDropItem(const SaveableItemPtr& item, bool tryRemoveFromContainers) {
    if (!item) return false;
    const ItemData* data = item->Data();
    // Checked before the removal below, so that an item that cannot appear in the world stays in
    // its container.
    if (!data || !data->WorldObject()) return false;
    if (tryRemoveFromContainers && !RemoveItem(item)) return false;
    DropItem(item, *data, 1.0f);
    return true;
}

void Inventory::DropItem(const SaveableItemPtr& item, const ItemData& data, float heightFactor) {
    LivingEntity* entity = Entity();
    const engine::Transform& body = entity ? entity->GetTransform() : GetTransform();
    const engine::Vector3 forward = body.Forward();
    engine::Vector3 look = entity ? entity->LookDirection.Get() : engine::Vector3::zero;
    // A look direction of almost zero length gives neither a rotation nor a throw direction, so
    // the body's forward stands in.
    if (look.SqrMagnitude() < 1e-8f) look = forward;

    // The ray starts at the inventory's own transform but runs along the forward of the entity's
    // body, as far as the drop offset reaches: 0.8 by default.
    const bool wall =
        engine::Physics::Raycast(GetTransform().Position(), forward, m_DropOffset.z, m_WallsLayer);
    const float height = m_DropOffset.y * heightFactor;
    // In front of a wall the item appears just behind the entity, unspun; else at the offset, tumbling.
    const engine::Vector3 offset =
        wall ? engine::Vector3{0.0f, height, -0.2f} : engine::Vector3{m_DropOffset.x, height, m_DropOffset.z};
    // The offset is local to the body, so it is rotated before it is added: with the defaults and
    // no wall the item appears 0.8 in front, whichever way the entity faces.
    const engine::Vector3 position = body.Position() + body.Rotation() * offset;
    const engine::Quaternion rotation =
        wall ? engine::Quaternion::LookRotation(look) : engine::Random::RotationUniform();

    engine::GameObject* instance = engine::Instantiate(data.WorldObject(), position, rotation);
    if (!instance) return;
    if (auto* rigidbody = instance->GetComponent<engine::Rigidbody>()) {
        // Without either collider there is nothing to keep apart.
        engine::Collider* own = GetComponent<engine::Collider>();
        // The collider may sit on the entity's object rather than on the inventory's.
        if (!own && entity) own = entity->GetComponent<engine::Collider>();
        if (engine::Collider* dropped = instance->GetComponent<engine::Collider>(); own && dropped)
            engine::Physics::IgnoreCollision(own, dropped);
        // Comes before the torque and the throw, since a kinematic body does not respond to
        // forces.
        rigidbody->SetIsKinematic(false);
        if (!wall) {
            rigidbody->AddTorque(engine::Random::RotationUniform().EulerAngles() * m_DropAngularFactor);
            rigidbody->AddForce(look * m_DropSpeed, engine::ForceMode::VelocityChange);
        }
    }
    m_DropSounds.Play2D(ItemSelection::Method::RandomExcludeLast, 1.0f);
    if (auto* pickup = instance->GetComponent<ItemPickup>()) pickup->SetItem(item);
}

void Inventory::OnDeath() {
    // Tested at death rather than when subscribing, so the setting can be changed while the entity
    // lives.
    if (!m_DropItemsOnDeath) return;
    // A copy: listeners of the emptied slots may attach or detach containers.
    const std::vector<ItemContainerPtr> containers = Containers();
    // Attached containers are emptied along with the built ones. TryDropItem gets false because
    // the slot is already known here and is cleared directly, without a search through the
    // containers.
    for (const ItemContainerPtr& container : containers)
        for (const ItemSlotPtr& slot : *container) {
            // A slot whose item cannot go into the world (no template) keeps it for a respawn.
            if (slot->HasItem() && TryDropItem(slot->Item(), false)) slot->SetItem(nullptr);
        }
}

}  // namespace Vardex
