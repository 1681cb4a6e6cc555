/*
 * Checks that content paths are resolved below one root folder and refused when dot-dot steps or
 * symbolic links lead out of it. The fixture builds a small content tree, with links that stay
 * inside, lead outside or point at nothing, and then makes it the root. Resolve is tested by a
 * table, while ReadText and List are run against the same tree to show that they keep to the same
 * boundary. The root is static state of Resources, so each fixture test sets it again before it
 * runs. The default root is tested apart, without the tree.
 */
#include "engine/io/Resources.h"

#include "ScopedEnv.h"
#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// temp/content is the root; temp/outside holds what no content path may reach.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "Surfaces" / "Nested");
        fs::create_directories(outside);
        iotest::WriteBytes(root / "Surfaces" / "Wood.json", "{\"name\":\"Wood\"}");
        iotest::WriteBytes(root / "Surfaces" / "Concrete.json", "\xEF\xBB\xBF{\"name\":\"Concrete\"}");
        iotest::WriteBytes(root / "Surfaces" / "notes.txt", "notes");
        iotest::WriteBytes(root / "Surfaces" / "Nested" / "Deep.json", "{}");
        iotest::WriteBytes(outside / "secret.json", "secret");
        // The four links cover separate cases: Leak.json is a file link out of the root,
        // Alias.json a link that stays inside, door a folder link out, and Dangling.json a link
        // whose target is never created.
        fs::create_symlink(outside / "secret.json", root / "Surfaces" / "Leak.json");
        fs::create_symlink(root / "Surfaces" / "Wood.json", root / "Surfaces" / "Alias.json");
        fs::create_symlink(outside, root / "door");
        fs::create_symlink(root / "missing.json", root / "Surfaces" / "Dangling.json");
        engine::Resources::SetRoot(root);
    }

    // Must stay declared before root and outside, because members are initialised in declaration
    // order and both paths are built from it.
    iotest::TempFolder temp;
    fs::path root = temp / "content";
    fs::path outside = temp / "outside";
};

// One row of the Resolve table. The name becomes part of the test's name, so it must be unique and
// hold only letters, digits or underscores. The path is a std::string because one row carries a
// NUL inside it.
struct ResolveCase {
    const char* name;
    std::string relative;
    const char* inside;  // expected path below the root, or nullptr when refused
    const char* error;
};

class ResourcesResolve : public ResourcesTest, public ::testing::WithParamInterface<ResolveCase> {};

TEST_P(ResourcesResolve, StaysInsideTheContentFolder) {
    std::string error;
    const auto resolved = engine::Resources::Resolve(GetParam().relative, &error);
    if (GetParam().inside != nullptr) {
        ASSERT_TRUE(resolved.has_value()) << error;
        // weakly_canonical follows the links in the part that exists and tidies the rest, so the
        // expected path can be built for Levels/Level1.json, which does not exist, and Alias.json
        // compares equal to Wood.json.
        EXPECT_EQ(*resolved, fs::weakly_canonical(root / GetParam().inside));
    } else {
        // The message is evaluated only if the check fails, which is just when resolved holds a
        // path to print.
        EXPECT_FALSE(resolved.has_value()) << resolved->string();
        EXPECT_EQ(error, GetParam().error);
    }
}

// Dot-dot steps count even after a folder that does not exist: in nothing/../../x the first step
// returns to the root and the second leaves it. The NUL row gives its length explicitly, since
// otherwise the string would end at Wood.json and the row would pass as an ordinary path.
INSTANTIATE_TEST_SUITE_P(
    Table, ResourcesResolve,
    ::testing::Values(
        ResolveCase{"File", "Surfaces/Wood.json", "Surfaces/Wood.json", ""}, ResolveCase{"Root", "", "", ""},
        ResolveCase{"DotDotThatStaysInside", "Surfaces/Nested/../Wood.json", "Surfaces/Wood.json", ""},
        ResolveCase{"MissingFileIsStillAPath", "Levels/Level1.json", "Levels/Level1.json", ""},
        ResolveCase{"LinkThatStaysInside", "Surfaces/Alias.json", "Surfaces/Wood.json", ""},
        ResolveCase{"Absolute", "/etc/passwd", nullptr, "content path is not relative: /etc/passwd"},
        ResolveCase{"Parent", "..", nullptr, "content path leads out of the content folder: .."},
        ResolveCase{"ParentFile", "../outside/secret.json", nullptr,
                    "content path leads out of the content folder: ../outside/secret.json"},
        ResolveCase{"DeepEscape", "Surfaces/../../outside", nullptr,
                    "content path leads out of the content folder: Surfaces/../../outside"},
        ResolveCase{"EscapeThroughMissingFolder", "nothing/../../x", nullptr,
                    "content path leads out of the content folder: nothing/../../x"},
        ResolveCase{"FileLinkOut", "Surfaces/Leak.json", nullptr,
                    "content path leads out of the content folder: Surfaces/Leak.json"},
        ResolveCase{"FolderLinkOut", "door/secret.json", nullptr,
                    "content path leads out of the content folder: door/secret.json"},
        ResolveCase{"NulCharacter", std::string("Surfaces/Wood.json\0/../../x", 28), nullptr,
                    "content path holds a NUL character"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResourcesTest, ReadTextGivesUtf8OrTheReason) {
    EXPECT_EQ(engine::Resources::ReadText("Surfaces/Concrete.json"), "{\"name\":\"Concrete\"}");
    std::string error;
    EXPECT_EQ(engine::Resources::ReadText("../outside/secret.json", &error), std::nullopt);
    EXPECT_THAT(error, StartsWith("content path leads out of the content folder"));
    EXPECT_EQ(engine::Resources::ReadText("Surfaces/None.json", &error), std::nullopt);
    EXPECT_THAT(error, StartsWith("could not open "));
    EXPECT_THAT(error, HasSubstr("None.json"));
}

TEST_F(ResourcesTest, ListGivesFilesOfOneExtensionSortedByName) {
    // Leak.json and Dangling.json match the extension but are left out, as is Deep.json, because
    // List does not go down into Nested. Alias.json is listed under its own name, not that of its
    // target.
    const std::vector<std::string> expected = {"Surfaces/Alias.json", "Surfaces/Concrete.json",
                                               "Surfaces/Wood.json"};
    EXPECT_EQ(engine::Resources::List("Surfaces", ".json"), expected);
    // A trailing slash on the folder and a missing dot on the extension make no difference.
    EXPECT_EQ(engine::Resources::List("Surfaces/", "json"), expected);
    // The order is by character code, so the lower-case notes.txt comes after Wood.json.
    EXPECT_THAT(engine::Resources::List("Surfaces", ""),
                ElementsAre("Surfaces/Alias.json", "Surfaces/Concrete.json", "Surfaces/Wood.json",
                            "Surfaces/notes.txt"));
    EXPECT_THAT(engine::Resources::List("Surfaces/Nested", ".json"),
                ElementsAre("Surfaces/Nested/Deep.json"));
    for (const std::string& name : expected)
        EXPECT_TRUE(engine::Resources::ReadText(name).has_value()) << name;
}

TEST_F(ResourcesTest, ListOfAMissingOrForbiddenFolderIsEmptyWithTheReason) {
    std::string error;
    EXPECT_THAT(engine::Resources::List("Sounds", ".json", &error), IsEmpty());
    EXPECT_THAT(error, StartsWith("could not list the content folder Sounds: "));
    // door leads to a real folder that could be listed, so the empty result comes from the path
    // check and not from a failed listing.
    EXPECT_THAT(engine::Resources::List("door", ".json", &error), IsEmpty());
    EXPECT_EQ(error, "content path leads out of the content folder: door");
}

TEST_F(ResourcesTest, RootReachedThroughALinkWorks) {
    // Root gives back the link as it was set, but a file below it resolves to a path under
    // temp/content. The boundary check therefore has to compare against the resolved root, or each
    // file would seem to lie outside.
    fs::create_symlink(root, temp / "linked");
    engine::Resources::SetRoot(temp / "linked");
    EXPECT_EQ(engine::Resources::Root(), temp / "linked");
    EXPECT_EQ(engine::Resources::ReadText("Surfaces/Wood.json"), "{\"name\":\"Wood\"}");
}

TEST(ResourcesDefaultRoot, EnvironmentThenSourceTree) {
    iotest::ScopedEnv env;
    env.Set("DEADSTOP_CONTENT_DIR", "/opt/game/content");
    EXPECT_EQ(engine::Resources::DefaultRoot(), fs::path("/opt/game/content"));
    // The test program is not installed, so the source tree's folder is used.
    for (const char* value : {"", static_cast<const char*>(nullptr)}) {
        env.Set("DEADSTOP_CONTENT_DIR", value ? std::optional<std::string>(value) : std::nullopt);
        EXPECT_EQ(engine::Resources::DefaultRoot(), fs::path(DEADSTOP_SOURCE_DIR "/content"));
    }
}

}  // namespace
