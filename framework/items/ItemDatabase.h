#pragma once
// Every item definition of the game, grouped into categories, and the list of known property names. It
// is content: the file "ItemDatabase.json" in the content folder, read on first use of Default() and kept.
//
//   { "properties": ["Ammo", "FireMode"],
//     "categories": [
//       { "name": "Guns", "items": [
//           { "name": "Pistol", "icon": "Icon_Pistol", "stackSize": 1,
//             "descriptions": ["A reliable sidearm. {0} rounds loaded."],
//             "properties": [ { "name": "Ammo", "current": 12, "default": 12 } ],
//             "worldObject": { "shape": "Box", "size": [0.22, 0.15, 0.04], "color": "#2E2E33",
//                              "mass": 1.1, "targetContainers": ["Hotbar"],
//                              "interactionText": "Pick up {0}" } } ] } ] }
//
// Every value is checked when the file is read; a bad file is refused with the file, the key path and
// the reason ("ItemDatabase.json: categories[0].items[2].stackSize: expected a whole number from 1 to
// 100000"). Unknown keys are warned about and ignored. Two definitions with one name are allowed (the
// first in category order wins, with a warning).
//
// Names are the only identity: containers, pickups and the equipment look definitions up by name text.
// The name map is built once the categories are set, and again after every edit (OnEdited).

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/items/ItemCategory.h"
#include "framework/items/ItemData.h"
#include "framework/items/ItemProperty.h"

namespace Vardex {

class ItemDatabase {
public:
    // The content file Default() reads.
    static constexpr std::string_view kDefaultFile = "ItemDatabase.json";

    std::vector<ItemCategory> m_Categories;
    std::vector<ItemProperty::Definition> m_ItemProperties;

    ItemDatabase() = default;
    // The name map points into the categories: a database is shared, never copied.
    ItemDatabase(const ItemDatabase&) = delete;
    ItemDatabase& operator=(const ItemDatabase&) = delete;

    // The shared database: read from the content folder on first use and kept (null, with the error
    // logged, when the file is missing or bad).
    static ItemDatabase* Default();
    // Replaces the shared database (a game with its own file, a test); null leaves the program without one.
    static void SetDefault(std::shared_ptr<ItemDatabase> database);
    // Forgets the shared database: the next Default() reads the content file again.
    static void ResetDefault();

    // The database described by `text`; `file` names it in errors. Null, with "<file>: <key path>:
    // <reason>" in `error`, when the text is not a valid database.
    static std::shared_ptr<ItemDatabase> FromJson(std::string_view file, std::string_view text,
                                                  std::string& error);
    // The database in a content file; null with the error logged.
    static std::shared_ptr<ItemDatabase> Load(std::string_view relativePath);

    const std::vector<ItemCategory>& Categories() const noexcept { return m_Categories; }

    // After the categories were changed: every definition's category becomes the name of the category
    // that lists it, then the name map is built again.
    void OnEdited();
    // Builds the name map from the categories in order; the first of two equal names wins.
    void RebuildMap();

    const ItemData* GetItemData(std::string_view name) const;
    bool TryGetItem(std::string_view name, const ItemData*& data) const;
    // Category by category, in order.
    std::vector<std::string> GetAllItemNames() const;
    // The same as "Category/Item".
    std::vector<std::string> GetAllItemNamesFull() const;
    std::vector<std::string> GetAllCategoryNames() const;
    std::vector<std::string> GetAllPropertyNames() const;
    // The definition with that name, or an empty one.
    ItemProperty::Definition GetPropertyByName(std::string_view name) const;
    // The definition at index, or an empty one when the index is out of range.
    ItemProperty::Definition GetPropertyAtIndex(int index) const;
    // The first category with that name, or null.
    const ItemCategory* GetCategoryByName(std::string_view name) const;
    // A category chosen uniformly at random; null when there is none.
    const ItemCategory* GetRandomCategory() const;
    int GetItemCount() const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, const ItemData*, NameHash, std::equal_to<>> m_Items;
};

}  // namespace Vardex
