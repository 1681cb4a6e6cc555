// The reorderable list wrapper.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "framework/core/ReorderableLists.h"

namespace Vardex {
namespace {

// Runs the list wrapper through adding, inserting, removing, searching, copying and iterating,
// with string, integer and boolean elements. The first test makes its edits one after another on
// the same list, so each expectation depends on the steps above it. The others check that bad
// indices are logged without touching any data, and that boolean elements can be written in place.
TEST(ReorderableArrayTest, ForwardsTheListOperations) {
    StringList list{8};
    EXPECT_GE(list.List().capacity(), 8u);
    EXPECT_EQ(list.Count(), 0);
    list.Add("b");
    list.Insert(0, "a");
    // Index 2 equals the count here, so inserting at the end is allowed and appends.
    list.Insert(2, "c");
    list.Add("b");
    EXPECT_EQ(list.List(), (std::vector<std::string>{"a", "b", "c", "b"}));
    EXPECT_EQ(list.Length(), 4);
    EXPECT_FALSE(list.IsReadOnly());
    EXPECT_TRUE(list.Contains("c"));
    EXPECT_EQ(list.IndexOf("b"), 1);
    EXPECT_EQ(list.IndexOf("z"), -1);
    // Only the first match goes: a, b, c, b becomes a, c, b.
    EXPECT_TRUE(list.Remove("b"));
    EXPECT_FALSE(list.Remove("z"));
    list.RemoveAt(0);
    list[0] = "C";
    EXPECT_EQ(list.ToArray(), (std::vector<std::string>{"C", "b"}));

    std::vector<std::string> clone = list.Clone();
    clone.push_back("x");
    EXPECT_EQ(list.Count(), 2) << "a clone is a separate list";

    std::vector<std::string> target(4, "-");
    list.CopyTo(target, 1);
    EXPECT_EQ(target, (std::vector<std::string>{"-", "C", "b", "-"}));

    std::string joined;
    for (const std::string& s : list) joined += s;
    EXPECT_EQ(joined, "Cb");
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(ReorderableArrayTest, BadIndicesAreReportedAndChangeNothing) {
    engine::LogCapture capture;
    IntegerList list;
    list.Add(1);
    list.Insert(-1, 5);
    list.Insert(2, 5);
    list.RemoveAt(1);
    list.RemoveAt(-1);
    std::vector<int> small(1, 0);
    list.Add(2);
    // Two elements do not fit into one slot, so nothing is copied, not even the first.
    list.CopyTo(small, 0);
    list.CopyTo(small, -1);
    EXPECT_EQ(list.List(), (std::vector<int>{1, 2}));
    EXPECT_EQ(small, (std::vector<int>{0}));
    // Two inserts, two removals and two copies make six reports.
    EXPECT_EQ(capture.Count("[ReorderableArray] - The index is out of range."), 6);
}

TEST(ReorderableArrayTest, BooleanListHandsOutWritableElements) {
    BooleanList flags;
    flags.Add(false);
    flags[0] = true;
    EXPECT_TRUE(flags[0]);
}

}  // namespace
}  // namespace Vardex
