/*
 * Makes items and carries them to and from JSON. Create copies properties from a definition or a
 * given list, while FromSavedForm fills an item from text and then runs OnDeserialization; both
 * paths lead to WireProperties, which routes a property's change to the item's PropertyChanged. An
 * item keeps its definition's name, not a pointer, so descriptions and rebuilding depend on what
 * the default database holds at that moment.
 */
#include "framework/items/SaveableItem.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/io/JsonRecord.h"
#include "framework/items/ItemDatabase.h"
#include "framework/items/ItemPropertyRecord.h"

namespace Vardex {

namespace {

// The stored JSON layout: changing a key string in Fields breaks the reading of text saved
// earlier.
struct SavedItem {
    std::string name;
    int32_t stack = 1;
    std::vector<ItemPropertyRecord> properties;
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("name", &SavedItem::name),
                                  engine::Field("stack", &SavedItem::stack),
                                  engine::Field("properties", &SavedItem::properties));
    }
};

constexpr std::string_view kLogPrefix = "[SavableItem] - ";

}  // namespace

std::shared_ptr<SaveableItem> SaveableItem::Create(const ItemData& data, int currentInStack,
                                                   const ItemPropertyList* customProperties) {
    auto item = std::make_shared<SaveableItem>(Key{});
    item->m_Name = data.Name();
    // A request for 0 becomes 1, and 50 units of an item that stacks to 30 become 30.
    item->SetCurrentStackSize(currentInStack <= 0 ? 1 : std::min(currentInStack, data.StackSize()));
    // An empty but non-null list counts as given: the item then has no properties, not the
    // defaults.
    const ItemPropertyList& source = customProperties ? *customProperties : data.Properties();
    item->m_Properties.List().reserve(static_cast<size_t>(source.Count()));
    // Clones keep this item's values apart from the source's. Null entries are dropped, which
    // moves later ones down and so changes the index that a description's {n} refers to.
    for (const auto& property : source)
        if (property) item->m_Properties.Add(property->GetClone());
    item->WireProperties();
    return item;
}

void SaveableItem::SetCurrentStackSize(int count) {
    m_CurrentStackSize = count;
    StackChanged.Send();
}

const ItemData* SaveableItem::Data() const {
    const ItemDatabase* database = ItemDatabase::Default();
    return database ? database->GetItemData(m_Name) : nullptr;
}

std::shared_ptr<ItemProperty::Value> SaveableItem::GetProperty(std::string_view name) const {
    for (const auto& property : m_Properties)
        if (property && property->Name() == name) return property;
    return nullptr;
}

bool SaveableItem::FindProperty(std::string_view name, std::shared_ptr<ItemProperty::Value>& value) const {
    value = GetProperty(name);
    return value != nullptr;
}

// Copies the description while filling placeholders: with a first property that prints as 12, "{0}
// of {{max}}" becomes "12 of {max}". A brace that starts no number, as in "{x}", is copied as it
// stands.
std::string SaveableItem::GetDescription(int index) const {
    const ItemData* data = Data();
    if (!data || index < 0 || index >= data->Descriptions().Count()) return {};
    const std::string& format = data->Descriptions()[index].Description;
    std::string text;
    text.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // "{{" and "}}" stand for one brace; "{n}" for the n-th property.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            text += c;
            ++i;
            continue;
        }
        const size_t close = c == '{' ? format.find('}', i) : std::string::npos;
        // The test close > i + 1 rejects "{}", since all_of is true for an empty range.
        const bool digits =
            close != std::string::npos && close > i + 1 &&
            std::all_of(format.begin() + static_cast<long>(i) + 1, format.begin() + static_cast<long>(close),
                        [](char d) { return std::isdigit(static_cast<unsigned char>(d)); });
        if (!digits) {
            text += c;
            continue;
        }
        const size_t length = close - i - 1;
        // More than six digits go straight to an index that fails the range check, so stoul is not
        // given a number too large for it.
        const size_t argument = length > 6 ? SIZE_MAX : std::stoul(format.substr(i + 1, length));
        if (argument >= static_cast<size_t>(m_Properties.Count()) ||
            !m_Properties[static_cast<int>(argument)]) {
            engine::Debug::LogError(std::string(kLogPrefix) +
                                    "You tried to access a property through the item description, but the "
                                    "property doesn't exist. The item name is: " +
                                    m_Name);
            return {};
        }
        text += m_Properties[static_cast<int>(argument)]->ToString();
        i = close;
    }
    return text;
}

std::string SaveableItem::ToSavedForm() const {
    SavedItem saved;
    saved.name = m_Name;
    saved.stack = m_CurrentStackSize;
    for (const auto& property : m_Properties)
        if (property) saved.properties.push_back(ItemPropertyRecord::Of(*property));
    return engine::ToJson(saved);
}

std::shared_ptr<SaveableItem> SaveableItem::FromSavedForm(std::string_view text, std::string& error) {
    SavedItem saved;
    if (engine::JsonResult read = engine::FromJson(text, saved); !read) {
        error = read.error;
        return nullptr;
    }
    error.clear();
    auto item = std::make_shared<SaveableItem>(Key{});
    item->m_Name = std::move(saved.name);
    // Set directly, so the saved count is taken unclamped and sends no StackChanged.
    item->m_CurrentStackSize = saved.stack;
    for (const ItemPropertyRecord& p : saved.properties) item->m_Properties.Add(p.MakeValue());
    // The item is returned even when this logs an error, so a non-null result does not prove that
    // its properties are wired.
    item->OnDeserialization();
    return item;
}

void SaveableItem::OnDeserialization() {
    // The messages of an item made by FromSavedForm are new; an item rebuilt in place keeps its listeners.
    const ItemDatabase* database = ItemDatabase::Default();
    if (!database) {
        engine::Debug::LogError(std::string(kLogPrefix) +
                                "This item couldn't be initialized and will not function properly. The item "
                                "database provided is null!");
        return;
    }
    if (!database->GetItemData(m_Name)) {
        engine::Debug::LogError(
            std::string(kLogPrefix) +
            "This item couldn't be initialized and will not function properly. No item with "
            "the name " +
            m_Name + " was found in the database!");
        return;
    }
    // Each stored property gets a fresh Changed message: a new value with the same name and value.
    for (auto& property : m_Properties.List())
        if (property) property = property->GetClone();
    // Must follow the cloning: listeners added to the old values would be lost with them.
    WireProperties();
}

void SaveableItem::WireProperties() {
    // A weak pointer, because the item owns its properties and a shared one in their listeners
    // would form a cycle that keeps the item alive.
    const std::weak_ptr<SaveableItem> self = weak_from_this();
    for (const auto& property : m_Properties)
        if (property) property->Changed.AddListener({self, &SaveableItem::OnPropertyChanged});
}

}  // namespace Vardex
