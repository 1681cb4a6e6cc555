#pragma once
// One concrete item in the world or in an inventory: a stack of units of one definition, named by text,
// with its own copies of the numeric properties ("Ammo", "FireMode"). It announces every change: a
// property through PropertyChanged, the stack count through StackChanged. Items are shared
// (std::shared_ptr): a slot, a pickup lying in the world or the player's hands hold the very same object,
// so its properties (the rounds in a dropped gun) travel with it.
//
//   auto rounds = SaveableItem::Create(*database->GetItemData("9mm Rounds"), 30);
//   rounds->StackChanged.AddListener({slot, &ItemSlot::OnStackChanged});
//   std::string saved = rounds->ToSavedForm();             // name, stack count, properties
//   auto again = SaveableItem::FromSavedForm(saved, error);  // rebuilt and wired again
//
// Data() looks the definition up in ItemDatabase::Default() at each call and may be null.

#include <memory>
#include <string>
#include <string_view>

#include "framework/core/Message.h"
#include "framework/items/ItemData.h"
#include "framework/items/ItemProperty.h"

namespace Vardex {

class SaveableItem : public std::enable_shared_from_this<SaveableItem> {
    struct Key {};  // only Create and FromSavedForm make items, so every item is wired through its owner

public:
    Message<ItemProperty::Value> PropertyChanged;
    // The stack count was set.
    Message<> StackChanged;

    // A stack of `currentInStack` units (1 when 0 or less, at most the definition's StackSize) with
    // copies of `customProperties`, or of the definition's defaults when none are given.
    static std::shared_ptr<SaveableItem> Create(const ItemData& data, int currentInStack,
                                                const ItemPropertyList* customProperties = nullptr);
    // The item in a saved form written by ToSavedForm; null with the reason in `error` when the text is
    // not one. Runs OnDeserialization.
    static std::shared_ptr<SaveableItem> FromSavedForm(std::string_view text, std::string& error);

    explicit SaveableItem(Key) {}
    SaveableItem(const SaveableItem&) = delete;
    SaveableItem& operator=(const SaveableItem&) = delete;

    const std::string& Name() const noexcept { return m_Name; }
    int CurrentStackSize() const noexcept { return m_CurrentStackSize; }
    // Sends StackChanged; no clamping.
    void SetCurrentStackSize(int count);
    const ItemPropertyList& Properties() const noexcept { return m_Properties; }
    // The definition of Name() in the shared database, or null.
    const ItemData* Data() const;

    bool HasProperty(std::string_view name) const { return GetProperty(name) != nullptr; }
    // The first property with that name, or null.
    std::shared_ptr<ItemProperty::Value> GetProperty(std::string_view name) const;
    bool FindProperty(std::string_view name, std::shared_ptr<ItemProperty::Value>& value) const;
    // The definition's description at index with the properties' values in its placeholders; empty for
    // an index out of range or a placeholder without a property (logged).
    std::string GetDescription(int index) const;

    // Name, stack count and every property (name, current and default value), as compact JSON.
    std::string ToSavedForm() const;
    // After the item was rebuilt from a saved form: fresh messages, and the properties wired again when
    // the database knows the item (errors logged otherwise).
    void OnDeserialization();

private:
    void WireProperties();
    void OnPropertyChanged(const ItemProperty::Value& value) { PropertyChanged.Send(value); }

    std::string m_Name;
    int m_CurrentStackSize = 0;
    ItemPropertyList m_Properties;
};

using SaveableItemPtr = std::shared_ptr<SaveableItem>;

}  // namespace Vardex
