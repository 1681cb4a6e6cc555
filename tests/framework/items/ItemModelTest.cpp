// The item model: new items and their stacks, independent property copies, adjusting values, the
// database's lists and lookups, generators, descriptions, and the saved form of an item.

#include <gtest/gtest.h>

#include <set>

#include "ItemsFixture.h"
#include "engine/io/Resources.h"
#include "engine/math/Random.h"
#include "framework/items/CloneableObject.h"
#include "framework/items/ItemGenerator.h"

namespace Vardex::testing {
namespace {

using ItemModelTest = ItemsTest;

TEST_F(ItemModelTest, ANewStackHoldsAtLeastOneAndAtMostTheDefinitionsStackSize) {
    const ItemData& shells = *database->GetItemData("Shells");  // stacks to 10
    // Each pair is the count asked for and the count held. Zero and negative counts are raised to
    // 1, and 12 is cut to the limit of 10, so a new item never has an empty or overfull stack.
    for (auto [asked, held] : {std::pair{0, 1}, {-4, 1}, {1, 1}, {7, 7}, {10, 10}, {12, 10}})
        EXPECT_EQ(SaveableItem::Create(shells, asked)->CurrentStackSize(), held) << "asked for " << asked;

    auto item = Make("Shells", 3);
    int sent = 0;
    struct Counter {
        int* n;
        void Hit() { ++*n; }
    } counter{&sent};
    item->StackChanged.AddListener({&counter, &Counter::Hit});
    // The limit is 10, yet 40 is stored as given. Create enforces the range, the setter does not,
    // so code that calls the setter has to keep to the limit itself.
    item->SetCurrentStackSize(40);
    EXPECT_EQ(item->CurrentStackSize(), 40) << "the setter does not clamp";
    EXPECT_EQ(sent, 1);
    item->StackChanged.RemoveListener({&counter, &Counter::Hit});
}

TEST_F(ItemModelTest, EachItemOwnsItsPropertiesAndOnlyItsOwnChangesReachIt) {
    auto first = Make("Pistol");
    auto second = Make("Pistol");
    std::vector<std::string> heardFirst, heardSecond;
    struct Log {
        std::vector<std::string>* names;
        // Each change is recorded as name and current value, so one string shows both which
        // property changed and that the listener saw the new value.
        void On(const ItemProperty::Value& v) { names->push_back(v.Name() + "=" + v.ToString()); }
    } logFirst{&heardFirst}, logSecond{&heardSecond};
    first->PropertyChanged.AddListener({&logFirst, &Log::On});
    second->PropertyChanged.AddListener({&logSecond, &Log::On});

    // 12 - 5 = 7, within 0 to 12. Only the first item may hear of it: if the two pistols shared
    // their property objects, the second log and the second ammo count would change as well.
    first->GetProperty("Ammo")->AdjustValue(-5.0f, 0.0f, 12.0f);
    EXPECT_EQ(heardFirst, std::vector<std::string>{"Ammo=7"});
    EXPECT_TRUE(heardSecond.empty());
    EXPECT_FLOAT_EQ(second->GetProperty("Ammo")->Val().Current(), 12.0f);
    EXPECT_FLOAT_EQ(database->GetItemData("Pistol")->Properties()[0]->Val().Current(), 12.0f)
        << "the definition's defaults stay as they are";

    std::shared_ptr<ItemProperty::Value> found;
    EXPECT_TRUE(first->FindProperty("FireMode", found));
    // The lookup hands out the same shared object that GetProperty returns, not a copy, so a
    // change made through it reaches the item.
    EXPECT_EQ(found, first->GetProperty("FireMode"));
    EXPECT_FALSE(first->HasProperty("Battery"));
    // A missing property gives a null pointer, so callers must check before they use the result.
    EXPECT_EQ(first->GetProperty("Battery"), nullptr);
    first->PropertyChanged.RemoveListener({&logFirst, &Log::On});
    second->PropertyChanged.RemoveListener({&logSecond, &Log::On});
}

TEST_F(ItemModelTest, APropertyHeldAfterItsItemIsGoneNeverCallsIntoTheFreedItem) {
    auto item = Make("Pistol");
    std::shared_ptr<ItemProperty::Value> ammo = item->GetProperty("Ammo");
    // This was the only owner, so the item is destroyed here. The property lives on because the
    // test shares its ownership, and the item had been listening to it in order to forward
    // changes.
    item.reset();
    ammo->AdjustValue(-1.0f, 0.0f, 12.0f);  // the item's listener is dead and skipped
    EXPECT_FLOAT_EQ(ammo->Val().Current(), 11.0f);
}

// The sum is first capped at the maximum and then raised to the minimum. The order matters only
// when the minimum is above the maximum, as in the last case.
TEST_F(ItemModelTest, AdjustValueClampsWithTheMinimumLastAndAlwaysNotifies) {
    struct Case {
        float current, amount, min, max, expected;
    };
    // In the last case 10 is cut to 5 by the maximum and then raised to 20 by the minimum. The
    // other order would give 5, and std::clamp has undefined behaviour when the lower bound is the
    // larger one.
    for (const Case& c : {Case{45, 0, 0, 30, 30}, Case{10, 0, 0, 30, 10}, Case{10, 25, 0, 30, 30},
                          Case{10, -25, 0, 30, 0}, Case{10, 0, 20, 5, 20}}) {
        ItemProperty::Value value("Ammo", {c.current, 30.0f});
        int sent = 0;
        value.Changed.AddListener([n = &sent](const ItemProperty::Value&) { ++*n; });
        value.AdjustValue(c.amount, c.min, c.max);
        EXPECT_FLOAT_EQ(value.Val().Current(), c.expected) << c.current << " + " << c.amount;
        // Adjusting touches the current value only. The default stays at 30 even where the current
        // value ends at 0 or 20.
        EXPECT_FLOAT_EQ(value.Val().Default(), 30.0f);
        EXPECT_EQ(sent, 1) << "notified also when nothing changed";
    }
    // The extra parentheses keep the preprocessor from splitting the macro argument at the comma
    // inside the braces. The text shows the current value alone.
    EXPECT_EQ((ItemProperty::Float{12.5f, 25.0f}.ToString()), "12.5");
    // The ratio is current over default: 12.5 / 25 = 0.5.
    EXPECT_FLOAT_EQ((ItemProperty::Float{12.5f, 25.0f}.Ratio()), 0.5f);
}

TEST_F(ItemModelTest, TheDatabaseListsNamesInCategoryOrderAndTheFirstOfTwoEqualNamesWins) {
    EXPECT_EQ(database->GetAllCategoryNames(), (std::vector<std::string>{"Guns", "Ammunition", "Heals"}));
    // The listing and the count of 6 include both definitions called Pistol. Lookups by name reach
    // just the first, so the number of listed names can exceed the number of items that can be
    // looked up.
    EXPECT_EQ(database->GetAllItemNames(),
              (std::vector<std::string>{"Pistol", "Knife", "Rounds", "Shells", "Bandage", "Pistol"}));
    EXPECT_EQ(database->GetAllItemNamesFull()[2], "Ammunition/Rounds");
    EXPECT_EQ(database->GetItemCount(), 6);
    EXPECT_EQ(database->GetItemData("Pistol")->Category(), "Guns");
    // The Guns pistol gives no stack size and so gets 1, while the Heals one has 99. The value
    // shows which of the two the lookup returned.
    EXPECT_EQ(database->GetItemData("Pistol")->StackSize(), 1) << "the Guns pistol, not the Heals one";
    const ItemData* data = nullptr;
    EXPECT_FALSE(database->TryGetItem("Rocket", data));
    // A failed lookup leaves the out pointer null, so it is no substitute for checking the return
    // value before use.
    EXPECT_EQ(data, nullptr);

    EXPECT_EQ(database->GetAllPropertyNames(), (std::vector<std::string>{"Ammo", "FireMode"}));
    EXPECT_EQ(database->GetPropertyByName("FireMode").Name(), "FireMode");
    // An unknown property name yields a definition with an empty name, not an error. An index
    // outside 0 to 1 does the same, so callers recognise a miss by the empty name.
    EXPECT_EQ(database->GetPropertyByName("Battery").Name(), "");
    EXPECT_EQ(database->GetPropertyAtIndex(1).Name(), "FireMode");
    EXPECT_EQ(database->GetPropertyAtIndex(2).Name(), "");
    EXPECT_EQ(database->GetPropertyAtIndex(-1).Name(), "");
    EXPECT_EQ(database->GetCategoryByName("Heals")->Items().size(), 2u);
    // Categories are returned by pointer, so here a miss is null, unlike the property lookups
    // above.
    EXPECT_EQ(database->GetCategoryByName("Tools"), nullptr);

    // An edit moves a definition to another category: its category name and the map follow.
    database->m_Categories[2].m_Items.erase(database->m_Categories[2].m_Items.begin() + 1);
    // This copies the knife, so it is now in both Guns and Ammunition. The lookup must go on
    // returning the Guns entry, which comes first in category order.
    database->m_Categories[1].m_Items.push_back(database->m_Categories[0].m_Items[1]);
    // The vectors were changed directly, so OnEdited has to run before the next lookup. It gives
    // the copied knife the name of its new category and rebuilds the map from names to
    // definitions.
    database->OnEdited();
    EXPECT_EQ(database->GetItemData("Knife")->Category(), "Guns") << "the first Knife still wins";
    EXPECT_EQ(database->m_Categories[1].m_Items.back().Category(), "Ammunition");
}

TEST_F(ItemModelTest, GeneratorsMakeItemsByRuleWithCountsFromTheWholeRange) {
    // A fixed seed makes the draws repeatable, so the checks on random results below do not pass
    // one day and fail the next.
    engine::Random::InitState(7);
    ItemGenerator rounds;
    rounds.m_Method = ItemGenerator::Method::CustomItem;
    rounds.m_Item = "Rounds";
    rounds.m_CountMin = 2;
    rounds.m_CountMax = 4;
    std::set<int> counts;
    // 200 draws over three possible counts leave practically no chance of missing one. The set
    // must contain both 2 and 4, so the maximum is included in the range, unlike in a half-open
    // integer range.
    for (int i = 0; i < 200; ++i) counts.insert(rounds.GenerateItem()->CurrentStackSize());
    EXPECT_EQ(counts, (std::set<int>{2, 3, 4}));

    ItemGenerator fromCategory;
    fromCategory.m_Category = "Ammunition";  // the default method
    std::set<std::string> names;
    for (int i = 0; i < 100; ++i) names.insert(fromCategory.GenerateItem()->Name());
    EXPECT_EQ(names, (std::set<std::string>{"Rounds", "Shells"}));

    ItemGenerator any;
    any.m_Method = ItemGenerator::Method::RandomItem;
    // Looking the drawn name up again proves that it came from the default database, which the
    // fixture set and which the generator uses without being handed one.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(database->GetItemData(any.GenerateItem()->Name()));

    ItemGenerator none;
    none.m_Method = ItemGenerator::Method::Empty;
    // The Empty method, an unknown item and an unknown or empty category all end in a null item,
    // never in an error. Code that calls GenerateItem has to accept null.
    EXPECT_EQ(none.GenerateItem(), nullptr);
    rounds.m_Item = "Rocket";
    EXPECT_EQ(rounds.GenerateItem(), nullptr);
    fromCategory.m_Category = "Tools";
    EXPECT_EQ(fromCategory.GenerateItem(), nullptr);
    // The category still exists but has nothing to draw from. The generator must notice this
    // before it picks a random index, as no index is valid in an empty list.
    database->m_Categories[1].m_Items.clear();
    database->OnEdited();
    fromCategory.m_Category = "Ammunition";
    EXPECT_EQ(fromCategory.GenerateItem(), nullptr) << "a category without items";
}

TEST_F(ItemModelTest, DescriptionsShowThePropertiesAndRefuseAPlaceholderWithoutOne) {
    auto pistol = Make("Pistol");
    pistol->GetProperty("Ammo")->AdjustValue(-4.0f, 0.0f, 12.0f);
    // The first text is "{0} rounds, mode {1}". The numbers index the item's own properties, so 12
    // - 4 = 8 rounds are shown and not the definition's 12.
    EXPECT_EQ(pistol->GetDescription(0), "8 rounds, mode 2");
    // Doubled braces stand for single ones: "{{literal}} {0}" becomes "{literal} 8", and the word
    // inside is not taken for a placeholder.
    EXPECT_EQ(pistol->GetDescription(1), "{literal} 8");
    // The pistol has two texts, at 0 and 1. An index past the end or below zero gives an empty
    // string.
    EXPECT_EQ(pistol->GetDescription(2), "");
    EXPECT_EQ(pistol->GetDescription(-1), "");

    // An item made with fewer properties than its definition's texts name.
    ItemPropertyList onlyAmmo;
    onlyAmmo.Add(pistol->GetProperty("Ammo"));
    // The third argument replaces the definition's default properties. The first text still asks
    // for {1}, and this item has only index 0.
    auto stripped = SaveableItem::Create(*database->GetItemData("Pistol"), 1, &onlyAmmo);
    engine::LogCapture log;
    // The whole text is refused when one placeholder cannot be filled, even though {0} could be.
    EXPECT_EQ(stripped->GetDescription(0), "");
    EXPECT_TRUE(
        log.Contains("[SavableItem] - You tried to access a property through the item description, but "
                     "the property doesn't exist. The item name is: Pistol"));
}

TEST_F(ItemModelTest, TheSavedFormKeepsNameStackAndEveryPropertyAndTheCopyIsWiredAgain) {
    auto rounds = Make("Rounds", 17);
    auto pistol = Make("Pistol");
    pistol->GetProperty("Ammo")->SetValue({3.25f, 12.0f});
    // In both properties the current value differs from the default, 3.25 against 12 and 8 against
    // 2. A saved form that kept just one of the two numbers would fail the comparison below.
    pistol->GetProperty("FireMode")->SetValue({8.0f, 2.0f});

    std::string error;
    auto again = SaveableItem::FromSavedForm(pistol->ToSavedForm(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->Name(), "Pistol");
    EXPECT_EQ(again->CurrentStackSize(), 1);
    // The count is asserted first because the loop indexes both lists; a shorter list would be
    // read past its end.
    ASSERT_EQ(again->Properties().Count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(again->Properties()[i]->Name(), pistol->Properties()[i]->Name());
        EXPECT_EQ(again->Properties()[i]->Val(), pistol->Properties()[i]->Val())
            << "current and default, exactly";
    }
    EXPECT_EQ(SaveableItem::FromSavedForm(rounds->ToSavedForm(), error)->CurrentStackSize(), 17);

    int heard = 0;
    again->PropertyChanged.AddListener([n = &heard](const ItemProperty::Value&) { ++*n; });
    // This brings the copy's ammo to 4.25 while the original stays at 3.25, so the rebuilt item
    // has property objects of its own.
    again->GetProperty("Ammo")->AdjustValue(1.0f, 0.0f, 12.0f);
    EXPECT_EQ(heard, 1) << "the rebuilt item forwards its properties' changes";
    EXPECT_FLOAT_EQ(pistol->GetProperty("Ammo")->Val().Current(), 3.25f) << "the original is untouched";
}

TEST_F(ItemModelTest, RebuildingAnItemTheDatabaseDoesNotKnowSaysSo) {
    auto pistol = Make("Pistol");
    std::string form = pistol->ToSavedForm();
    // The name is swapped inside the saved text, which otherwise stays well formed, so the parser
    // accepts it and only the database lookup fails.
    form.replace(form.find("Pistol"), 6, "Rocket");
    std::string error;
    {
        engine::LogCapture log;
        auto unknown = SaveableItem::FromSavedForm(form, error);
        // An unknown name still produces an item, only one without a definition. A non-null result
        // therefore does not mean that Data() can be used.
        ASSERT_TRUE(unknown);
        EXPECT_EQ(unknown->Data(), nullptr);
        EXPECT_TRUE(
            log.Contains("[SavableItem] - This item couldn't be initialized and will not function properly. "
                         "No item with the name Rocket was found in the database!"));
    }
    ItemDatabase::SetDefault(nullptr);
    {
        // Each case has a capture of its own in its own scope, so a message from the first cannot
        // satisfy the check of the second.
        engine::LogCapture log;
        auto orphan = SaveableItem::FromSavedForm(pistol->ToSavedForm(), error);
        ASSERT_TRUE(orphan);
        EXPECT_EQ(orphan->Data(), nullptr) << "every user of Data must accept none";
        EXPECT_TRUE(log.Contains("The item database provided is null!"));
    }
    // Text of the wrong shape is treated differently from an unknown name: there is no item at
    // all, and the error names the field and the type it expected.
    EXPECT_EQ(SaveableItem::FromSavedForm("{\"name\":\"Pistol\",\"stack\":\"two\"}", error), nullptr);
    EXPECT_EQ(error, "stack: expected a 32-bit integer");
}

// Passing its own type to the base lets the clone come back as a Swing without a cast. The shared
// pointer is there to show how deep the copy goes.
struct Swing : CloneableObject<Swing> {
    float m_Duration = 0.5f;
    std::shared_ptr<int> m_Shared = std::make_shared<int>(3);
};

TEST(CloneableObjectTest, AMemberwiseCloneIsAShallowCopyOfItsOwnType) {
    Swing swing;
    swing.m_Duration = 0.8f;
    Swing copy = swing.GetMemberwiseClone();
    EXPECT_FLOAT_EQ(copy.m_Duration, 0.8f);
    // The pointer is copied, not the integer it points to, so a write through one object's
    // m_Shared is seen through the other's.
    EXPECT_EQ(copy.m_Shared, swing.m_Shared);
}

TEST(ContentDatabaseTest, TheSandboxDatabaseLoadsWithEveryKindOfItemAndWorldTemplates) {
    engine::Engine::Initialize();
    // This test does not use the fixture, so it starts the engine itself. Clearing the default
    // makes the next Default() call load the content file, not return a database left by another
    // test.
    ItemDatabase::ResetDefault();
    engine::LogCapture log;
    const ItemDatabase* content = ItemDatabase::Default();
    // Loading may fail without logging a line, so the log is checked for being empty before its
    // first line is used as the message.
    ASSERT_TRUE(content) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    for (const char* category :
         {"Guns", "Melee", "Unarmed", "Throwables", "Tools", "Ammunition", "Heals", "Loot"})
        EXPECT_TRUE(content->GetCategoryByName(category)) << category;
    for (const char* item :
         {"Pistol", "Assault Rifle", "Shotgun", "Crossbow", "Grenade Launcher", "Machete", "Fists",
          "Frag Grenade", "Flashlight", "9mm Rounds", "Bandage", "Medkit", "Scrap Metal"})
        EXPECT_TRUE(content->GetItemData(item)) << item;
    EXPECT_TRUE(content->GetItemData("Pistol")->WorldObject());
    EXPECT_EQ(content->GetItemData("Fists")->WorldObject(), nullptr) << "bare hands never lie in the world";
    // The ammo count is found by position, so this also requires it to stay the first property of
    // the rifle in the content file.
    EXPECT_FLOAT_EQ(content->GetItemData("Assault Rifle")->Properties()[0]->Val().Default(), 30.0f);
    // The database is released while the engine is still running, in the same order as in the
    // fixture's TearDown.
    ItemDatabase::ResetDefault();
    engine::Engine::Shutdown();
}

}  // namespace
}  // namespace Vardex::testing
