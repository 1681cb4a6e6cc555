// Containers and slots: one stack's worth of each item, where single items go, removing across slots,
// filters by category and property, change messages, and a stack that only fits in part.

#include <gtest/gtest.h>

#include <stdexcept>

#include "ItemsFixture.h"
#include "framework/items/ContainerGenerator.h"
#include "framework/items/ItemContainer.h"

namespace Vardex::testing {
namespace {

class ContainerTest : public ItemsTest {
protected:
    // Without a parent and flagged as an ammo pouch unless a test builds its own. A list left out
    // sets no filter.
    ItemContainerPtr Pouch(int size = 4, ItemContainer::NameList categories = std::nullopt,
                           ItemContainer::NameList properties = std::nullopt) {
        return ItemContainer::Create("Pouch", size, nullptr, ItemContainerFlags::AmmoPouch,
                                     std::move(categories), std::move(properties));
    }
};

// AddItem by name returns how many units were placed, which may be fewer than asked for. Rounds
// stack to 30, so 25 go in, then 5 of the next 10, then none, although three slots are still
// empty.
TEST_F(ContainerTest, AContainerHoldsAtMostOneFullStackOfAnItem) {
    auto pouch = Pouch();
    EXPECT_EQ(pouch->AddItem("Rounds", 25), 25);
    EXPECT_EQ(pouch->AddItem("Rounds", 10), 5) << "25 of 30 present: 5 more fit";
    EXPECT_EQ(pouch->AddItem("Rounds", 10), 0);
    EXPECT_EQ(pouch->GetItemCount("Rounds"), 30);
    EXPECT_EQ((*pouch)[1]->HasItem(), false) << "the first slot took it all";
    EXPECT_EQ(pouch->AddItem("Rocket", 3), 0);
    // Zero and negative amounts place nothing, and a negative one must not lower the count either.
    EXPECT_EQ(pouch->AddItem("Shells", 0), 0);
    EXPECT_EQ(pouch->AddItem("Shells", -3), 0);
    EXPECT_EQ(pouch->GetItemCount("Shells"), 0);
}

// Shells stack to 10 and slot 3 already holds 4, so 10 - 4 = 6 more are accepted. They go to slot
// 0, the first that can take them, instead of topping up slot 3. The limit applies to the
// container's total, not to each slot alone.
TEST_F(ContainerTest, AnEarlierEmptySlotTakesASecondStackButTheTotalStaysOneStack) {
    auto pouch = Pouch();
    (*pouch)[3]->SetItem(Make("Shells", 4));
    EXPECT_EQ(pouch->AddItem("Shells", 10), 6);
    EXPECT_EQ((*pouch)[0]->Item()->CurrentStackSize(), 6);
    EXPECT_EQ((*pouch)[3]->Item()->CurrentStackSize(), 4);
    EXPECT_EQ(pouch->GetItemCount("Shells"), 10);
}

TEST_F(ContainerTest, ASingleItemGoesToTheSelectedSlotWhenItIsEmptyElseTheFirstEmptyOne) {
    auto holster = Pouch(3);
    // Slot 2 is free and selected, so it is used before slots 0 and 1. The second pistol finds it
    // taken and falls back to slot 0.
    holster->SetSelectedSlot(2);
    auto first = Make("Pistol"), second = Make("Pistol"), third = Make("Knife"), fourth = Make("Knife");
    EXPECT_TRUE(holster->AddItem(first));
    EXPECT_EQ(holster->GetPositionOfItem(first), 2);
    EXPECT_TRUE(holster->AddItem(second));
    EXPECT_EQ(holster->GetPositionOfItem(second), 0);
    holster->SetSelectedSlot(40);  // clamped to the last slot, which is taken
    EXPECT_TRUE(holster->AddItem(third));
    EXPECT_EQ(holster->GetPositionOfItem(third), 1);
    EXPECT_EQ((*holster)[2]->Item(), first) << "the very object is stored";
    EXPECT_TRUE(holster->ContainerIsFull());
    EXPECT_FALSE(holster->AddItem(fourth));
    // -1 is the answer for an item the container does not hold.
    EXPECT_EQ(holster->GetPositionOfItem(fourth), -1);
    EXPECT_TRUE(Pouch(0)->ContainerIsFull()) << "no slots: nothing more fits";
    EXPECT_FALSE(Pouch(0)->AddItem(Make("Pistol")));

    // Removal by object succeeds once; repeating it for an item that has already left reports
    // false and changes nothing.
    EXPECT_TRUE(holster->RemoveItem(second));
    EXPECT_FALSE(holster->ContainsItem(second));
    EXPECT_FALSE(holster->RemoveItem(second));
}

TEST_F(ContainerTest, AStackThatFitsInPartKeepsTheRestAndIsNotReportedStored) {
    auto pouch = Pouch();
    pouch->AddItem("Rounds", 25);
    auto pickedUp = Make("Rounds", 30);
    // False does not mean that nothing happened: 5 units were moved and the item was reduced to 30
    // - 5 = 25. A caller has to keep the item with what is left in it.
    EXPECT_FALSE(pouch->AddItem(pickedUp)) << "only 5 of 30 fit";
    EXPECT_EQ(pouch->GetItemCount("Rounds"), 30);
    EXPECT_EQ(pickedUp->CurrentStackSize(), 25) << "the 25 that did not fit stay with the item";

    auto rest = Make("Rounds", 8);
    EXPECT_FALSE(pouch->AddItem(rest));
    EXPECT_EQ(rest->CurrentStackSize(), 8) << "nothing placed, nothing taken";

    auto shells = Make("Shells", 6);
    EXPECT_TRUE(pouch->AddItem(shells));
    EXPECT_EQ(pouch->GetItemCount("Shells"), 6);
    // When everything fits, the passed item keeps its old size although its 6 units are now in the
    // pouch. The true result, not the stack size, tells the caller that the item is used up and
    // must not be added again.
    EXPECT_EQ(shells->CurrentStackSize(), 6);
    EXPECT_FALSE(pouch->ContainsItem(shells)) << "a stack is added by definition, not as the object";
}

TEST_F(ContainerTest, RemovingByNameTakesSlotBySlotUntilTheAmountIsReached) {
    auto pouch = Pouch();
    (*pouch)[0]->SetItem(Make("Shells", 3));
    (*pouch)[1]->SetItem(Make("Rounds", 9));
    (*pouch)[2]->SetItem(Make("Shells", 7));
    // Slot 0 gives its 3, the rounds in slot 1 are passed over, and slot 2 gives the missing 2 of
    // its 7, leaving 5. The next call asks for 50 and gets those 5, since the result is what was
    // really removed.
    EXPECT_EQ(pouch->RemoveItem("Shells", 5), 5);
    EXPECT_FALSE((*pouch)[0]->HasItem()) << "a slot whose whole stack is taken is emptied";
    EXPECT_EQ((*pouch)[2]->Item()->CurrentStackSize(), 5);
    EXPECT_EQ(pouch->RemoveItem("Shells", 50), 5);
    EXPECT_EQ(pouch->RemoveItem("Shells", 1), 0);
    EXPECT_EQ(pouch->RemoveItem("Rounds", 0), 0);
    EXPECT_EQ((*pouch)[1]->RemoveFromStack(-2), 0) << "a negative amount removes nothing";
    EXPECT_EQ((*pouch)[1]->Item()->CurrentStackSize(), 9);
}

// One matching category is enough, but all the listed properties are required, and both filters
// have to agree. The pistol has Ammo but no Battery, so the last case refuses it although its
// category fits.
TEST_F(ContainerTest, FiltersByCategoryAndRequiredProperty) {
    struct Case {
        const char* label;
        ItemContainer::NameList categories, properties;
        bool pistol, rounds;
    };
    const Case cases[] = {
        {"no filters", std::nullopt, std::nullopt, true, true},
        {"an empty category list accepts every item", std::vector<std::string>{}, std::nullopt, true, true},
        {"only guns", std::vector<std::string>{"Guns"}, std::nullopt, true, false},
        {"only ammunition", std::vector<std::string>{"Ammunition", "Heals"}, std::nullopt, false, true},
        {"items with ammo", std::nullopt, std::vector<std::string>{"Ammo"}, true, false},
        {"guns with a battery", std::vector<std::string>{"Guns"}, std::vector<std::string>{"Ammo", "Battery"},
         false, false},
    };
    for (const Case& c : cases) {
        auto container = Pouch(4, c.categories, c.properties);
        // The definition, a finished item and both ways of adding are tried against the same
        // filter, so they cannot drift apart. By name, a refusal shows as 0 units placed instead
        // of 5.
        EXPECT_EQ(container->AllowsItem(database->GetItemData("Pistol")), c.pistol) << c.label;
        EXPECT_EQ(container->AllowsItem(Make("Pistol")), c.pistol) << c.label;
        EXPECT_EQ(container->AllowsItem(database->GetItemData("Rounds")), c.rounds) << c.label;
        EXPECT_EQ(container->AddItem("Rounds", 5) == 5, c.rounds) << c.label;
        EXPECT_EQ(container->AddItem(Make("Pistol")), c.pistol) << c.label;
    }
    // An item's own properties count, not its definition's.
    ItemPropertyList none;
    // The empty list replaces the properties the definition would supply, so this pistol has no
    // Ammo and fails a filter that an ordinary one passes.
    auto bare = SaveableItem::Create(*database->GetItemData("Pistol"), 1, &none);
    EXPECT_FALSE(Pouch(4, std::nullopt, std::vector<std::string>{"Ammo"})->AllowsItem(bare));
    EXPECT_FALSE(Pouch()->AllowsItem(SaveableItemPtr{}));
}

TEST_F(ContainerTest, EveryChangeOfASlotOrOfItsItemReachesTheContainer) {
    auto pouch = Pouch();
    std::vector<int> changed;
    // An object with a method is used because the same pair can be passed again to RemoveListener.
    // It turns the slot it is given into its index, which makes the expected order readable.
    struct Log {
        std::vector<int>* slots;
        const ItemContainer* container;
        void On(const ItemSlotPtr& slot) {
            for (int i = 0; i < container->Count(); ++i)
                if ((*container)[i] == slot) slots->push_back(i);
        }
    } log{&changed, pouch.get()};
    pouch->Changed.AddListener({&log, &Log::On});

    auto pistol = Make("Pistol");
    (*pouch)[1]->SetItem(pistol);
    pistol->GetProperty("Ammo")->AdjustValue(-1.0f, 0.0f, 12.0f);
    pouch->AddItem("Rounds", 5);
    pouch->RemoveItem("Rounds", 2);
    // Placing the pistol and using its ammo report slot 1 twice. Adding rounds to the empty slot 0
    // reports twice, once for the new item and once for its growing stack, and removing 2 of them
    // reports once more.
    EXPECT_EQ(changed, (std::vector<int>{1, 1, 0, 0, 0})) << "set, property, new stack (set and grow), stack";

    // The old item no longer speaks for the slot once it is replaced.
    changed.clear();
    (*pouch)[1]->SetItem(nullptr);
    // Both changes are made to the removed pistol. The single entry for slot 1 comes from clearing
    // the slot, so the slot has stopped listening to its former item.
    pistol->GetProperty("Ammo")->AdjustValue(-1.0f, 0.0f, 12.0f);
    pistol->SetCurrentStackSize(1);
    EXPECT_EQ(changed, std::vector<int>{1});
    pouch->Changed.RemoveListener({&log, &Log::On});

    // A failing listener does not undo or block the change.
    pouch->Changed.AddListener([](const ItemSlotPtr&) { throw std::runtime_error("listener failed"); });
    // The exception is contained where listeners are called: the caller does not see it, and the
    // stack is stored as usual.
    EXPECT_NO_THROW(pouch->AddItem("Shells", 2));
    EXPECT_EQ(pouch->GetItemCount("Shells"), 2);
}

// The pistol is shared with the test and survives the inner block, while the holster does not.
// Changing it afterwards must not reach a destroyed slot. There is no value to compare, so
// reaching the end is the result.
TEST_F(ContainerTest, AnItemThatOutlivesItsContainerNeverCallsIntoIt) {
    auto pistol = Make("Pistol");
    {
        auto holster = Pouch();
        holster->AddItem(pistol);
    }
    pistol->GetProperty("Ammo")->AdjustValue(-1.0f, 0.0f, 12.0f);  // the slot and its container are gone
    pistol->SetCurrentStackSize(1);
    SUCCEED();
}

TEST_F(ContainerTest, AGeneratorBuildsTheContainerAndFillsItsSlotsFromTheFirst) {
    ContainerGenerator generator;
    generator.m_Name = "Holster";
    generator.m_Flag = ItemContainerFlags::Hotbar;
    generator.m_Size = 2;
    generator.m_ValidCategories = {"Ammunition"};
    ItemGenerator pistol;
    pistol.m_Method = ItemGenerator::Method::CustomItem;
    pistol.m_Item = "Pistol";
    // One generator more than there are slots: the third has no place to go and yields nothing.
    for (int i = 0; i < 3; ++i) generator.m_ItemGenerators.Add(pistol);

    auto holster = generator.GenerateContainer(nullptr);
    EXPECT_EQ(holster->Name(), "Holster");
    EXPECT_EQ(holster->Flag(), ItemContainerFlags::Hotbar);
    EXPECT_EQ(holster->Count(), 2);
    // The holster accepts only ammunition, yet both pistols are in it, because generated contents
    // skip the filter. AllowsItem still refuses another pistol afterwards.
    EXPECT_EQ(holster->GetItemCount("Pistol"), 2) << "one generator per slot, no filter applies to them";
    EXPECT_FALSE(holster->AllowsItem(Make("Pistol"))) << "the filter still holds for later additions";
}

// The test is one-sided: the request may name more kinds than the container has, but not fewer. A
// Hotbar container matches Storage | Hotbar, while a Storage | Hotbar container fails a request
// for Hotbar because its Storage bit lies outside. A flag of 0 has no bit that could lie outside.
TEST(ContainerFlagsTest, AContainerMatchesARequestWhenItsFlagHasNoBitOutsideIt) {
    using F = ItemContainerFlags;
    EXPECT_TRUE(MatchesFlags(F::Hotbar, F::Hotbar));
    EXPECT_TRUE(MatchesFlags(F::Hotbar, F::Storage | F::Hotbar));
    EXPECT_FALSE(MatchesFlags(F::Storage | F::Hotbar, F::Hotbar));
    EXPECT_FALSE(MatchesFlags(F::AmmoPouch, F::Storage));
    EXPECT_TRUE(MatchesFlags(static_cast<F>(0), F::AmmoPouch)) << "flag 0 serves every request";
}

}  // namespace
}  // namespace Vardex::testing
