#pragma once
// The definition of one kind of item (a pistol, a box of shotgun shells, a bandage): its name, the
// category that lists it, icon, the template used when it lies in the world, how many units one stack
// holds, descriptions and the default properties new items get. Definitions live in the ItemDatabase;
// concrete items (SaveableItem) refer to them by name.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Sprite.h"
#include "framework/items/ItemDescription.h"
#include "framework/items/ItemProperty.h"

namespace Vardex {

class ItemData {
public:
    std::string m_Name;
    // The name of the category that lists it; the database rewrites it when it is edited.
    std::string m_Category;
    std::shared_ptr<engine::Sprite> m_Icon;
    // What is put into the world when the item is dropped: a template with a rigid body, a collider and
    // an ItemPickup. A program-wide template, so it is there in every engine the program starts.
    std::shared_ptr<engine::ProgramPrefab> m_WorldObject;
    // The most units one item may hold.
    int m_StackSize = 1;
    // A container may hold at most one stack of it.
    bool m_OnlyOneStackAllowed = false;
    ItemDescriptionList m_Descriptions;
    // The default properties of new items.
    ItemPropertyList m_Properties;

    const std::string& Name() const noexcept { return m_Name; }
    const std::string& Category() const noexcept { return m_Category; }
    void SetCategory(std::string category) { m_Category = std::move(category); }
    const std::shared_ptr<engine::Sprite>& Icon() const noexcept { return m_Icon; }
    // The template's root in the running engine, or null when the item has none.
    engine::GameObject* WorldObject() const { return m_WorldObject ? m_WorldObject->Root() : nullptr; }
    int StackSize() const noexcept { return m_StackSize; }
    bool OnlyOneStackAllowed() const noexcept { return m_OnlyOneStackAllowed; }
    const ItemDescriptionList& Descriptions() const noexcept { return m_Descriptions; }
    const ItemPropertyList& Properties() const noexcept { return m_Properties; }
};

}  // namespace Vardex
