/*
 * Turns the text of an item database into categories, items and property definitions, answers
 * lookups on them and keeps one shared default database. Load reads the text and hands it to
 * FromJson, which parses it into plain record structs, checks them, and then builds the
 * ItemCategory and ItemData objects from them. Lookup by item name goes through m_Items, whose
 * entries point at the items inside m_Categories. RebuildMap therefore has to run after the
 * categories are filled or edited, and OnEdited does that together with renewing the category name
 * in the items.
 */
#include "framework/items/ItemDatabase.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <tuple>
#include <unordered_set>

#include "engine/core/Debug.h"
#include "engine/io/JsonMath.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/JsonText.h"
#include "engine/io/Resources.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMeshes.h"
#include "framework/core/ColorUtils.h"
#include "framework/items/ItemContainerFlags.h"
#include "framework/items/ItemPickup.h"
#include "framework/items/ItemPropertyRecord.h"

namespace Vardex {

// ---- The shared database ----

namespace {

struct DefaultDatabase {
    // Owns the default database. It may be null while loaded is true, after a failed load or after
    // SetDefault was given null.
    std::shared_ptr<ItemDatabase> database;
    bool loaded = false;
};

// A function-local static is constructed on first use, so the shared state exists however early in
// the program it is asked for.
DefaultDatabase& Shared() {
    static DefaultDatabase shared;
    return shared;
}

}  // namespace

ItemDatabase* ItemDatabase::Default() {
    DefaultDatabase& shared = Shared();
    if (!shared.loaded) {
        // Set before loading, so the attempt counts even when it fails: later calls return null
        // without reading the file again, until ResetDefault or SetDefault changes the state.
        shared.loaded = true;
        shared.database = Load(kDefaultFile);
    }
    // The caller gets a plain pointer without ownership. It must not be kept across SetDefault or
    // ResetDefault, which drop the reference held here.
    return shared.database.get();
}

void ItemDatabase::SetDefault(std::shared_ptr<ItemDatabase> database) {
    // Marks the state as loaded even for a null database, so Default then answers null instead of
    // reading the default file.
    Shared() = {std::move(database), true};
}

void ItemDatabase::ResetDefault() {
    // Clears both the pointer and the loaded mark, so the next call of Default reads the file
    // afresh.
    Shared() = {};
}

// ---- Queries ----

void ItemDatabase::OnEdited() {
    // An item stores the name of its category as a copy. Renaming a category or moving an item
    // leaves that copy stale until this loop writes the current name into it.
    for (ItemCategory& category : m_Categories)
        for (ItemData& item : category.m_Items) item.SetCategory(category.Name());
    RebuildMap();
}

// Refills the name map from scratch. The entries are addresses of items inside the category lists,
// so adding or removing items or categories can leave them dangling until this runs again. When a
// name occurs twice, emplace keeps the entry made first, in category order and then item order.
void ItemDatabase::RebuildMap() {
    m_Items.clear();
    for (const ItemCategory& category : m_Categories)
        for (const ItemData& item : category.Items()) m_Items.emplace(item.Name(), &item);
}

// Null means that no item has this name. The pointer leads into the category lists and lasts as
// long as they are not changed.
const ItemData* ItemDatabase::GetItemData(std::string_view name) const {
    auto it = m_Items.find(name);
    return it == m_Items.end() ? nullptr : it->second;
}

// Overwrites data in both cases: an unknown name leaves it null, not at its former value.
bool ItemDatabase::TryGetItem(std::string_view name, const ItemData*& data) const {
    data = GetItemData(name);
    return data != nullptr;
}

// Walks the categories rather than the map, so the order is that of the lists and a repeated item
// name appears once for each item.
std::vector<std::string> ItemDatabase::GetAllItemNames() const {
    std::vector<std::string> names;
    for (const ItemCategory& category : m_Categories)
        for (const ItemData& item : category.Items()) names.push_back(item.Name());
    return names;
}

// Uses the same walk as GetAllItemNames, so equal indices in the two lists mean the same item. An
// item "Bandage" in category "Medical" gives "Medical/Bandage".
std::vector<std::string> ItemDatabase::GetAllItemNamesFull() const {
    std::vector<std::string> names;
    for (const ItemCategory& category : m_Categories)
        for (const ItemData& item : category.Items()) names.push_back(category.Name() + "/" + item.Name());
    return names;
}

std::vector<std::string> ItemDatabase::GetAllCategoryNames() const {
    std::vector<std::string> names;
    for (const ItemCategory& category : m_Categories) names.push_back(category.Name());
    return names;
}

std::vector<std::string> ItemDatabase::GetAllPropertyNames() const {
    std::vector<std::string> names;
    for (const ItemProperty::Definition& property : m_ItemProperties) names.push_back(property.Name());
    return names;
}

// Returns a copy of the first match. An unknown name gives a default-constructed definition, so
// the caller has to tell the two apart by the content.
ItemProperty::Definition ItemDatabase::GetPropertyByName(std::string_view name) const {
    for (const ItemProperty::Definition& property : m_ItemProperties)
        if (property.Name() == name) return property;
    return {};
}

ItemProperty::Definition ItemDatabase::GetPropertyAtIndex(int index) const {
    // The negative test has to come before the cast to size_t, which would turn -1 into a huge
    // index. An index out of range gives the same default definition as an unknown name.
    if (index < 0 || index >= static_cast<int>(m_ItemProperties.size())) return {};
    return m_ItemProperties[static_cast<size_t>(index)];
}

// Returns the first category of that name, or null. The pointer leads into m_Categories and does
// not outlive a change that moves its elements.
const ItemCategory* ItemDatabase::GetCategoryByName(std::string_view name) const {
    for (const ItemCategory& category : m_Categories)
        if (category.Name() == name) return &category;
    return nullptr;
}

const ItemCategory* ItemDatabase::GetRandomCategory() const {
    // With no categories there is no valid index to draw, so the answer is null.
    if (m_Categories.empty()) return nullptr;
    return &m_Categories[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(m_Categories.size())))];
}

// Counts list entries, including repeated names, so the result can be higher than the number of
// names GetItemData can find.
int ItemDatabase::GetItemCount() const {
    int count = 0;
    for (const ItemCategory& category : m_Categories) count += static_cast<int>(category.Items().size());
    return count;
}

// ---- Reading the file ----

namespace {

// The pickup the item becomes in the world: a box or a ball of one colour with a body and an ItemPickup.
struct WorldObjectRecord {
    // The initial values of this struct pass CheckWorldObject for any valid stack size. Keep it so
    // when changing either side.
    std::string shape = "Box";
    // Full extents in metres, not half extents. They set the collider and also the scale of the
    // visible model.
    engine::Vector3 size{0.2f, 0.2f, 0.2f};
    std::string color = "#808080";
    float mass = 1.0f;
    std::string pickUpMethod = "InteractionBased";
    std::vector<std::string> targetContainers{"AmmoPouch"};
    std::string interactionText = "Pick up {0}";
    // Units in one pickup; CheckWorldObject limits it to the item's stack size.
    int32_t count = 1;
    float swapTime = 0.5f;
    float triggerRadius = 0.5f;
    // This table names the keys for reading and also for the unknown-key warning. A member left
    // out here is not filled from the file, and its key is reported as unknown.
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("shape", &WorldObjectRecord::shape),
                                  engine::Field("size", &WorldObjectRecord::size),
                                  engine::Field("color", &WorldObjectRecord::color),
                                  engine::Field("mass", &WorldObjectRecord::mass),
                                  engine::Field("pickUpMethod", &WorldObjectRecord::pickUpMethod),
                                  engine::Field("targetContainers", &WorldObjectRecord::targetContainers),
                                  engine::Field("interactionText", &WorldObjectRecord::interactionText),
                                  engine::Field("count", &WorldObjectRecord::count),
                                  engine::Field("swapTime", &WorldObjectRecord::swapTime),
                                  engine::Field("triggerRadius", &WorldObjectRecord::triggerRadius));
    }
};

struct ItemRecord {
    std::string name;
    std::string icon;
    int32_t stackSize = 1;
    bool onlyOneStackAllowed = false;
    std::vector<std::string> descriptions;
    std::vector<ItemPropertyRecord> properties;
    // Empty when the item has no world object; ItemData::WorldObject then returns null.
    std::optional<WorldObjectRecord> worldObject;
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("name", &ItemRecord::name),
                                  engine::Field("icon", &ItemRecord::icon),
                                  engine::Field("stackSize", &ItemRecord::stackSize),
                                  engine::Field("onlyOneStackAllowed", &ItemRecord::onlyOneStackAllowed),
                                  engine::Field("descriptions", &ItemRecord::descriptions),
                                  engine::Field("properties", &ItemRecord::properties),
                                  engine::Field("worldObject", &ItemRecord::worldObject));
    }
};

struct CategoryRecord {
    std::string name;
    std::vector<ItemRecord> items;
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("name", &CategoryRecord::name),
                                  engine::Field("items", &CategoryRecord::items));
    }
};

// The root of the file. The properties list declares the names that items may use, and CheckItem
// refuses an item property that is not in it.
struct DatabaseRecord {
    std::vector<std::string> properties;
    std::vector<CategoryRecord> categories;
    static constexpr auto Fields() {
        return engine::FieldTable(engine::Field("properties", &DatabaseRecord::properties),
                                  engine::Field("categories", &DatabaseRecord::categories));
    }
};

// The message in CheckItem spells this number out, so the two have to be changed together.
constexpr int kMaxStackSize = 100000;

// Collects the first problem as "<key path>: <reason>".
class Checker {
public:
    // Keeps the first failure and ignores later ones, so the order of the checks decides which
    // problem is reported. An empty error means that all checks passed. Checking goes on after a
    // failure, so later checks must cope with values that were already refused.
    bool Check(bool ok, const engine::JsonPath& path, std::string_view what) {
        if (!ok && error.empty()) error = path.Error(what);
        return ok;
    }
    std::string error;
};

// Both bounds are included; NaN and the infinities fail.
bool InRange(float value, float lo, float hi) {
    return std::isfinite(value) && value >= lo && value <= hi;
}

// "#RRGGBB" or "RRGGBB"; the six digits, or empty when the text is not a colour.
std::string_view HexDigits(std::string_view text) {
    // The result is a view into the caller's text, with the '#' cut off, so that text has to
    // outlive it. "#80FF00" gives "80FF00", while the short form "#8F0" is refused for its length.
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6) return {};
    // The cast matters because isxdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return {};
    return text;
}

// The highest {n} placeholder of a format text plus one (0 without placeholders); "{{" is a brace.
size_t PlaceholderCount(std::string_view format) {
    size_t count = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '{') continue;
        // Skips both characters of "{{", so the second brace is not taken for the start of a
        // placeholder.
        if (i + 1 < format.size() && format[i + 1] == '{') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        size_t n = 0;
        // Reads at most six digits, which keeps n far from overflow. A longer number stops at a
        // digit instead of '}' and is not counted.
        while (j < format.size() && j - i <= 6 && std::isdigit(static_cast<unsigned char>(format[j])))
            n = n * 10 + static_cast<size_t>(format[j++] - '0');
        // Needs at least one digit and a closing brace right after the digits. "{0} of {2}" gives
        // max(1, 3) = 3, although {1} is absent, because the highest index decides how many
        // properties are needed.
        if (j > i + 1 && j < format.size() && format[j] == '}') count = std::max(count, n + 1);
    }
    return count;
}

// Joins the names into one set of bits: Hotbar and AmmoPouch give 4 | 16 = 20. One unknown name
// voids the whole result, and an empty list gives 0, which CheckWorldObject rules out beforehand.
std::optional<ItemContainerFlags> FlagsOf(const std::vector<std::string>& names) {
    int flags = 0;
    for (const std::string& name : names) {
        const std::optional<ItemContainerFlags> flag = ItemContainerFlagByName(name);
        if (!flag) return std::nullopt;
        flags |= static_cast<int>(*flag);
    }
    return static_cast<ItemContainerFlags>(flags);
}

// Expects the stack size of the owning item, since the count is measured against it. Problems go
// into the shared checker, so there is no result to test here.
void CheckWorldObject(const WorldObjectRecord& w, int stackSize, const engine::JsonPath& path,
                      Checker& check) {
    check.Check(w.shape == "Box" || w.shape == "Sphere", path.Key("shape"), "expected \"Box\" or \"Sphere\"");
    check.Check(
        InRange(w.size.x, 0.01f, 10.0f) && InRange(w.size.y, 0.01f, 10.0f) && InRange(w.size.z, 0.01f, 10.0f),
        path.Key("size"), "expected three sizes from 0.01 to 10 metres");
    check.Check(!HexDigits(w.color).empty(), path.Key("color"), "expected a colour as #RRGGBB");
    check.Check(InRange(w.mass, 0.01f, 1000.0f), path.Key("mass"), "expected a mass from 0.01 to 1000 kg");
    check.Check(w.pickUpMethod == "InteractionBased" || w.pickUpMethod == "TriggerBased",
                path.Key("pickUpMethod"), "expected \"InteractionBased\" or \"TriggerBased\"");
    const engine::JsonPath targets = path.Key("targetContainers");
    check.Check(!w.targetContainers.empty(), targets, "expected at least one container flag");
    for (size_t i = 0; i < w.targetContainers.size(); ++i)
        check.Check(ItemContainerFlagByName(w.targetContainers[i]).has_value(), targets.Index(i),
                    "expected one of Storage, Equipment, Hotbar, External, AmmoPouch");
    // A stack size below 1 makes this fail for any count, but CheckItem has reported the stack
    // size by then, and that first message stays.
    check.Check(w.count >= 1 && w.count <= stackSize, path.Key("count"),
                "expected a whole number from 1 to the item's stack size");
    check.Check(InRange(w.swapTime, 0.0f, 10.0f), path.Key("swapTime"), "expected seconds from 0 to 10");
    check.Check(InRange(w.triggerRadius, 0.0f, 2.0f), path.Key("triggerRadius"),
                "expected a radius from 0 to 2");
}

// Checks one item against the declared property names in known. Whether the item name is unique is
// not decided here; FromJson handles repeats with a warning.
void CheckItem(const ItemRecord& item, const std::unordered_set<std::string_view>& known,
               const engine::JsonPath& path, Checker& check) {
    check.Check(!item.name.empty(), path.Key("name"), "expected an item name");
    check.Check(item.stackSize >= 1 && item.stackSize <= kMaxStackSize, path.Key("stackSize"),
                "expected a whole number from 1 to 100000");
    const engine::JsonPath properties = path.Key("properties");
    // Holds views of the names inside item.properties, which stay in place for the length of this
    // call.
    std::unordered_set<std::string_view> seen;
    for (size_t i = 0; i < item.properties.size(); ++i) {
        const ItemPropertyRecord& p = item.properties[i];
        const engine::JsonPath at = properties.Index(i);
        check.Check(known.count(p.name) > 0, at.Key("name"),
                    "\"" + p.name + "\" is not in the database's property list");
        // insert reports false in second when the name is already in the set, so the error points
        // at the later of two equal properties.
        check.Check(seen.insert(p.name).second, at.Key("name"),
                    "the item already has a property \"" + p.name + "\"");
        check.Check(std::isfinite(p.current), at.Key("current"), "expected a number");
        check.Check(std::isfinite(p.defaultValue), at.Key("default"), "expected a number");
    }
    const engine::JsonPath descriptions = path.Key("descriptions");
    // Placeholders count from 0, so the highest index plus one must not exceed the number of
    // properties. With two properties, "{0} / {1}" needs 2 and passes, while "{2}" needs 3 and is
    // refused.
    for (size_t i = 0; i < item.descriptions.size(); ++i)
        check.Check(PlaceholderCount(item.descriptions[i]) <= item.properties.size(), descriptions.Index(i),
                    "a placeholder names a property the item does not have");
    if (item.worldObject) CheckWorldObject(*item.worldObject, item.stackSize, path.Key("worldObject"), check);
}

// The keys a record reads, from its field table.
template <class Record>
std::vector<std::string_view> KnownKeys() {
    std::vector<std::string_view> keys;
    // Unpacks the field table as a tuple and appends the name of each field in turn through a fold
    // over the comma operator.
    std::apply([&](const auto&... field) { (keys.push_back(field.name), ...); }, Record::Fields());
    return keys;
}

template <class Record>
void WarnUnknownKeys(std::string_view file, const engine::ordered_json& json, const engine::JsonPath& path) {
    // A value that is not an object has no keys to compare, so it is passed over.
    if (!json.is_object()) return;
    // Each Record type gets its own copy of this static, so the key list is built once per type
    // and not once per item.
    static const std::vector<std::string_view> known = KnownKeys<Record>();
    for (const auto& [key, value] : json.items())
        if (std::find(known.begin(), known.end(), key) == known.end())
            engine::Debug::LogWarning(std::string(file) + ": unknown key " + path.Key(key).ToString() +
                                      " (ignored)");
}

// Follows the raw JSON next to the record structure, because the records no longer show which keys
// were ignored. It runs after the records were read and checked, and the contains tests are needed
// because indexing a missing key of a const JSON object is undefined.
void WarnUnknownKeysEverywhere(std::string_view file, const engine::ordered_json& json) {
    const engine::JsonPath root;
    WarnUnknownKeys<DatabaseRecord>(file, json, root);
    if (!json.contains("categories")) return;
    const engine::JsonPath categories = root.Key("categories");
    const auto& categoryList = json["categories"];
    for (size_t c = 0; c < categoryList.size(); ++c) {
        const engine::JsonPath category = categories.Index(c);
        WarnUnknownKeys<CategoryRecord>(file, categoryList[c], category);
        if (!categoryList[c].contains("items")) continue;
        const auto& itemList = categoryList[c]["items"];
        const engine::JsonPath items = category.Key("items");
        for (size_t i = 0; i < itemList.size(); ++i) {
            const engine::JsonPath item = items.Index(i);
            WarnUnknownKeys<ItemRecord>(file, itemList[i], item);
            if (itemList[i].contains("worldObject"))
                WarnUnknownKeys<WorldObjectRecord>(file, itemList[i]["worldObject"], item.Key("worldObject"));
        }
    }
}

// Packs the description of the pickup into a callback that fills the template's root object. The
// record must have passed CheckWorldObject, since the shape, colour and method are not checked
// again here.
std::shared_ptr<engine::ProgramPrefab> BuildWorldObject(const std::string& itemName,
                                                        const WorldObjectRecord& w) {
    const engine::Color color = ColorUtils::HexToColor(HexDigits(w.color));
    // The fallback to Storage is not reached for checked records, because their container names
    // are all known.
    const ItemContainerFlags targets = FlagsOf(w.targetContainers).value_or(ItemContainerFlags::Storage);
    // The callback captures copies of the name, record, colour and flags, so it does not depend on
    // the parsed records, which are gone once FromJson returns.
    return std::make_shared<engine::ProgramPrefab>(
        itemName + " Pickup", [itemName, w, color, targets](engine::GameObject& root) {
            const bool sphere = w.shape == "Sphere";
            root.AddComponent<engine::Rigidbody>()->SetMass(w.mass);
            // A ball collider has one radius, so half the largest size is used: 0.2, 0.3 and 0.1
            // give 0.15. With unequal sizes the model is an ellipsoid inside that ball.
            if (sphere)
                root.AddComponent<engine::SphereCollider>(std::max({w.size.x, w.size.y, w.size.z}) * 0.5f);
            else
                root.AddComponent<engine::BoxCollider>(engine::Vector3::zero, w.size);
            // The mesh sits on a child so that its scale stays off the root. The colliders on the
            // root already have their real dimensions, and scaling the root as well would apply
            // the size twice.
            engine::GameObject* model = engine::GameObject::Create("Model", &root.GetTransform());
            model->GetTransform().SetLocalScale(w.size);
            model->AddComponent<engine::MeshFilter>()->SetMesh(sphere ? engine::PrimitiveMeshes::Sphere()
                                                                      : engine::PrimitiveMeshes::Cube());
            model->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
                std::make_shared<engine::Material>(itemName, color));
            auto* pickup = root.AddComponent<ItemPickup>();
            // Stores the name, not a pointer to the ItemData, so the template does not depend on
            // where the database keeps its items.
            pickup->m_Item = itemName;
            pickup->m_ItemCount = w.count;
            pickup->m_PickUpMethod = w.pickUpMethod == "TriggerBased"
                                         ? ItemPickup::PickUpMethod::TriggerBased
                                         : ItemPickup::PickUpMethod::InteractionBased;
            pickup->m_TargetContainers = targets;
            pickup->m_InteractionText = w.interactionText;
            pickup->m_SwapTime = w.swapTime;
            pickup->m_TriggerRadius = w.triggerRadius;
        });
}

// Converts a checked record, copying the texts and numbers so the item stands on its own. The
// category name is passed in because the record does not hold it.
ItemData MakeItemData(const ItemRecord& record, const std::string& category) {
    ItemData data;
    data.m_Name = record.name;
    data.m_Category = category;
    // Without an icon path m_Icon stays null, so code that draws an item has to allow for that.
    if (!record.icon.empty()) data.m_Icon = engine::Sprite::Create(record.icon, nullptr, 64.0f, 64.0f);
    data.m_StackSize = record.stackSize;
    data.m_OnlyOneStackAllowed = record.onlyOneStackAllowed;
    for (const std::string& description : record.descriptions) data.m_Descriptions.Add({description});
    for (const ItemPropertyRecord& p : record.properties) data.m_Properties.Add(p.MakeValue());
    if (record.worldObject) data.m_WorldObject = BuildWorldObject(record.name, *record.worldObject);
    return data;
}

}  // namespace

// Works in stages: parse, read into records, check, warn, build. The first three can fail, and
// they then return null with the file name and the reason in error. On success error is empty;
// unknown keys and repeated item names are logged as warnings and do not stop the build.
std::shared_ptr<ItemDatabase> ItemDatabase::FromJson(std::string_view file, std::string_view text,
                                                     std::string& error) {
    error.clear();
    std::string parseError;
    const std::optional<engine::ordered_json> json = engine::JsonText::Parse(text, &parseError);
    if (!json) {
        error = std::string(file) + ": " + parseError;
        return nullptr;
    }
    DatabaseRecord record;
    if (engine::JsonResult read = engine::FromJsonValue(*json, record); !read) {
        error = std::string(file) + ": " + read.error;
        return nullptr;
    }

    Checker check;
    const engine::JsonPath root;
    // Holds views into record.properties, so that list must not change while the checks use the
    // set.
    std::unordered_set<std::string_view> known;
    const engine::JsonPath properties = root.Key("properties");
    for (size_t i = 0; i < record.properties.size(); ++i) {
        check.Check(!record.properties[i].empty(), properties.Index(i), "expected a property name");
        check.Check(known.insert(record.properties[i]).second, properties.Index(i),
                    "the property \"" + record.properties[i] + "\" is listed twice");
    }
    const engine::JsonPath categories = root.Key("categories");
    for (size_t c = 0; c < record.categories.size(); ++c) {
        const CategoryRecord& category = record.categories[c];
        const engine::JsonPath at = categories.Index(c);
        check.Check(!category.name.empty(), at.Key("name"), "expected a category name");
        const engine::JsonPath items = at.Key("items");
        for (size_t i = 0; i < category.items.size(); ++i)
            CheckItem(category.items[i], known, items.Index(i), check);
    }
    // All checks are finished before anything is built, so a caller gets a complete database or
    // none. This also lets the build steps below rely on checked values.
    if (!check.error.empty()) {
        error = std::string(file) + ": " + check.error;
        return nullptr;
    }
    // Placed after the error returns, so a refused file reports its error without a list of
    // warnings beside it.
    WarnUnknownKeysEverywhere(file, *json);

    auto database = std::make_shared<ItemDatabase>();
    for (const std::string& name : record.properties) database->m_ItemProperties.push_back({name});
    // Spans all categories, because lookup by name does not take the category into account.
    std::unordered_set<std::string_view> itemNames;
    for (const CategoryRecord& c : record.categories) {
        // The reference stays valid while this category is filled, since the next emplace_back
        // happens in the next round of the loop.
        ItemCategory& category = database->m_Categories.emplace_back();
        category.m_Name = c.name;
        for (const ItemRecord& item : c.items) {
            if (!itemNames.insert(item.name).second)
                engine::Debug::LogWarning(std::string(file) + ": a second item named \"" + item.name +
                                          "\" in category \"" + c.name + "\"; the first one is used");
            // A repeated item is still added to its category, so it shows up in the name lists and
            // the item count, while GetItemData returns the earlier one.
            category.m_Items.push_back(MakeItemData(item, c.name));
        }
    }
    // Has to come after the loops: growing the lists can move the items, and addresses taken
    // earlier would dangle.
    database->RebuildMap();
    return database;
}

// Failures are logged here and the caller gets null, which Default passes on.
std::shared_ptr<ItemDatabase> ItemDatabase::Load(std::string_view relativePath) {
    std::string error;
    const std::optional<std::string> text = engine::Resources::ReadText(relativePath, &error);
    if (!text) {
        // The reading error is given the path here, whereas messages from FromJson already begin
        // with the file name and are logged as they are.
        engine::Debug::LogError(std::string(relativePath) + ": " + error);
        return nullptr;
    }
    std::shared_ptr<ItemDatabase> database = FromJson(relativePath, *text, error);
    if (!database) engine::Debug::LogError(error);
    return database;
}

}  // namespace Vardex
