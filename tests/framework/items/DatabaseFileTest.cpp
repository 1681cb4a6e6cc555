// A bad item database file is refused with the file, the key path and the reason; unknown keys are only
// warned about.

#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "framework/items/ItemDatabase.h"

namespace Vardex {
namespace {

// One row of the table: the name for the test, the JSON given to the parser and the complete
// message expected back.
struct BadFile {
    const char* name;
    const char* text;
    const char* error;
};

class DatabaseFileTest : public ::testing::TestWithParam<BadFile> {};

// The whole message is compared, not a part of it, so any change of wording in the loader needs
// the same change in the table. A refused file yields null, and the reason comes back through
// `error`.
TEST_P(DatabaseFileTest, IsRefusedWithTheKeyPathAndTheReason) {
    std::string error;
    EXPECT_EQ(ItemDatabase::FromJson("ItemDatabase.json", GetParam().text, error), nullptr);
    EXPECT_EQ(error, GetParam().error);
}

// An item inside a valid frame: {"properties":["Ammo"],"categories":[{"name":"Guns","items":[ ITEM ]}]}
#define ITEM(json) R"({"properties":["Ammo"],"categories":[{"name":"Guns","items":[)" json "]}]}"
// Works by placing string literals side by side, which the compiler joins into one. It therefore
// has to be followed by a literal, as in AT "name: ...". Both macros are undefined after the
// table.
#define AT "ItemDatabase.json: categories[0].items[0]."

// Apart from the first row, which breaks off too early, the rows are well-formed JSON with a
// single fault, so the expected message does not depend on which check runs first. Paths count
// from 0: the second Ammo is properties[1]. Several rows sit just outside a limit: a stack of 0
// where 1 is the least, a count of 31 for a stack of 30, five colour digits instead of six. In
// NotJson the text has 16 characters, so its unexpected end is reported at column 17.
const BadFile kBadFiles[] = {
    {"NotJson", "{\"categories\": [",
     "ItemDatabase.json: line 1 column 17: syntax error while parsing value - "
     "unexpected end of input; expected '[', '{', or a literal"},
    {"WrongType", R"({"categories": {"name": "Guns"}})", "ItemDatabase.json: categories: expected an array"},
    {"StackOfZero", ITEM(R"({"name":"Pistol","stackSize":0})"),
     AT "stackSize: expected a whole number from 1 to 100000"},
    {"StackNotAnInteger", ITEM(R"({"name":"Pistol","stackSize":2.5})"),
     AT "stackSize: expected a 32-bit integer"},
    {"NoItemName", ITEM(R"({"stackSize":3})"), AT "name: expected an item name"},
    {"UnknownProperty", ITEM(R"({"name":"Pistol","properties":[{"name":"Battery"}]})"),
     AT "properties[0].name: \"Battery\" is not in the database's property list"},
    {"PropertyTwice", ITEM(R"({"name":"Pistol","properties":[{"name":"Ammo"},{"name":"Ammo"}]})"),
     AT "properties[1].name: the item already has a property \"Ammo\""},
    {"PlaceholderWithoutProperty", ITEM(R"({"name":"Pistol","descriptions":["ok", "{0} of {1}"],
                                            "properties":[{"name":"Ammo"}]})"),
     AT "descriptions[1]: a placeholder names a property the item does not have"},
    {"BadShape", ITEM(R"({"name":"Pistol","worldObject":{"shape":"Cone"}})"),
     AT "worldObject.shape: expected \"Box\" or \"Sphere\""},
    {"BadFlag", ITEM(R"({"name":"Pistol","worldObject":{"targetContainers":["Hotbar","Pocket"]}})"),
     AT "worldObject.targetContainers[1]: expected one of Storage, Equipment, Hotbar, External, AmmoPouch"},
    {"CountAboveStack", ITEM(R"({"name":"Rounds","stackSize":30,"worldObject":{"count":31}})"),
     AT "worldObject.count: expected a whole number from 1 to the item's stack size"},
    {"BadColour", ITEM(R"({"name":"Pistol","worldObject":{"color":"#12345"}})"),
     AT "worldObject.color: expected a colour as #RRGGBB"},
    {"ZeroSize", ITEM(R"({"name":"Pistol","worldObject":{"size":[0.2,0,0.1]}})"),
     AT "worldObject.size: expected three sizes from 0.01 to 10 metres"},
    {"TriggerTooLarge", ITEM(R"({"name":"Pistol","worldObject":{"triggerRadius":3}})"),
     AT "worldObject.triggerRadius: expected a radius from 0 to 2"},
    {"PropertyListedTwice", R"({"properties":["Ammo","Ammo"]})",
     "ItemDatabase.json: properties[1]: the property \"Ammo\" is listed twice"},
    {"NoCategoryName", R"({"categories":[{"items":[]}]})",
     "ItemDatabase.json: categories[0].name: expected a category name"},
};

#undef ITEM
#undef AT

// The row's name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(BadFiles, DatabaseFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DatabaseFileWarningsTest, UnknownKeysAreWarnedAboutAndIgnored) {
    // Has to exist before the file is read, since the warnings are written during FromJson.
    engine::LogCapture log;
    std::string error;
    // Unknown keys are placed at three depths, the root, an item and its worldObject, to show that
    // the warning carries the full path at each of them. The file leaves out the property list as
    // well, which is allowed.
    auto database = ItemDatabase::FromJson(
        "ItemDatabase.json",
        R"({"version":2,"categories":[{"name":"Loot","items":[{"name":"Watch","weight":0.1,"worldObject":{"glow":1}}]}]})",
        error);
    ASSERT_TRUE(database) << error;
    EXPECT_TRUE(log.Contains("ItemDatabase.json: unknown key version (ignored)"));
    EXPECT_TRUE(log.Contains("ItemDatabase.json: unknown key categories[0].items[0].weight (ignored)"));
    EXPECT_TRUE(
        log.Contains("ItemDatabase.json: unknown key categories[0].items[0].worldObject.glow (ignored)"));
    // The item that carried the unknown keys is still loaded; ignoring a key does not drop what
    // surrounds it.
    EXPECT_TRUE(database->GetItemData("Watch"));
}

}  // namespace
}  // namespace Vardex
