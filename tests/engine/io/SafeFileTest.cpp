#include "engine/io/SafeFile.h"

#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using iotest::ReadBytes;
using iotest::TempFolder;
using iotest::WriteBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

class SafeFileTest : public ::testing::Test {
protected:
    void TearDown() override { engine::SafeFile::SetFaultForTesting(engine::WriteStage::None); }
    TempFolder folder;
};

TEST_F(SafeFileTest, WriteCreatesThenReplacesTheWholeFile) {
    const fs::path file = folder / "PlayerData.json";
    ASSERT_TRUE(engine::SafeFile::WriteText(file, "a much longer first text"));
    EXPECT_EQ(ReadBytes(file), "a much longer first text");
    const engine::WriteResult second = engine::SafeFile::WriteText(file, "short");
    ASSERT_TRUE(second) << second.error;
    EXPECT_TRUE(second.error.empty());
    EXPECT_EQ(ReadBytes(file), "short");
    ASSERT_TRUE(engine::SafeFile::WriteText(file, ""));
    EXPECT_EQ(ReadBytes(file), "");
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json"));
}

TEST_F(SafeFileTest, ManyWritesLeaveNoTemporaryFiles) {
    for (int i = 0; i < 25; ++i) {
        ASSERT_TRUE(engine::SafeFile::WriteText(folder / "a.json", std::to_string(i)));
        ASSERT_TRUE(engine::SafeFile::WriteText(folder / "b.json", std::string(i * 1000, 'x')));
    }
    EXPECT_EQ(ReadBytes(folder / "a.json"), "24");
    EXPECT_THAT(folder.Names(), ElementsAre("a.json", "b.json"));
}

TEST_F(SafeFileTest, WriteThroughARelativePathUsesTheWorkingFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    const engine::WriteResult result = engine::SafeFile::WriteText("plain.txt", "here");
    fs::current_path(before);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(ReadBytes(folder / "plain.txt"), "here");
}

struct FaultCase {
    const char* name;
    engine::WriteStage stage;
    const char* error;
};

class SafeFileInterruptedWrite : public ::testing::TestWithParam<FaultCase> {
protected:
    void TearDown() override { engine::SafeFile::SetFaultForTesting(engine::WriteStage::None); }
    TempFolder folder;
};

TEST_P(SafeFileInterruptedWrite, LeavesThePreviousFileIntactAndNoTemporary) {
    const fs::path file = folder / "GunsLevel.json";
    WriteBytes(file, "previous contents");

    engine::SafeFile::SetFaultForTesting(GetParam().stage);
    const engine::WriteResult result =
        engine::SafeFile::WriteText(file, "the new contents, long enough to split");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_THAT(result.error, StartsWith(GetParam().error));
    EXPECT_THAT(result.error, HasSubstr("Input/output error"));
    EXPECT_EQ(ReadBytes(file), "previous contents");
    EXPECT_THAT(folder.Names(), ElementsAre("GunsLevel.json"));

    // The fault was for one write only.
    ASSERT_TRUE(engine::SafeFile::WriteText(file, "next"));
    EXPECT_EQ(ReadBytes(file), "next");
}

TEST_P(SafeFileInterruptedWrite, CreatesNothingWhenThereWasNoFile) {
    engine::SafeFile::SetFaultForTesting(GetParam().stage);
    EXPECT_FALSE(engine::SafeFile::WriteText(folder / "new.json", "text"));
    EXPECT_TRUE(folder.Names().empty());
}

INSTANTIATE_TEST_SUITE_P(
    EveryStageBeforeTheRename, SafeFileInterruptedWrite,
    ::testing::Values(FaultCase{"Open", engine::WriteStage::Open, "could not create the temporary file "},
                      FaultCase{"WriteHalf", engine::WriteStage::WriteHalf, "could not write "},
                      FaultCase{"Sync", engine::WriteStage::Sync, "could not sync "},
                      FaultCase{"Rename", engine::WriteStage::Rename, "could not replace "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SafeFileTest, FailedFolderSyncIsReportedWithTheNewFileInPlace) {
    const fs::path file = folder / "a.json";
    WriteBytes(file, "old");
    engine::SafeFile::SetFaultForTesting(engine::WriteStage::FolderSync);
    const engine::WriteResult result = engine::SafeFile::WriteText(file, "new");
    EXPECT_FALSE(result);
    EXPECT_THAT(result.error,
                StartsWith("replaced the file but could not sync the folder " + folder.Path().string()));
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_THAT(folder.Names(), ElementsAre("a.json"));
}

TEST_F(SafeFileTest, RealFailuresAreReportedAndCleanedUp) {
    // A missing folder is not created here (the data folder is made by its owner).
    const engine::WriteResult missing = engine::SafeFile::WriteText(folder / "no" / "such.json", "x");
    EXPECT_FALSE(missing);
    EXPECT_THAT(missing.error, StartsWith("could not create the temporary file " + (folder / "no").string()));
    EXPECT_THAT(missing.error, HasSubstr("No such file or directory"));

    // A folder where the file should be cannot be replaced by a file.
    fs::create_directory(folder / "taken.json");
    const engine::WriteResult taken = engine::SafeFile::WriteText(folder / "taken.json", "x");
    EXPECT_FALSE(taken);
    EXPECT_THAT(taken.error, StartsWith("could not replace " + (folder / "taken.json").string() + ": "));
    EXPECT_TRUE(fs::is_directory(folder / "taken.json"));
    EXPECT_THAT(folder.Names(), ElementsAre("taken.json"));

    const engine::WriteResult noName = engine::SafeFile::WriteText(folder.Path() / "", "x");
    EXPECT_FALSE(noName);
    EXPECT_THAT(noName.error, StartsWith("no file name in "));
}

TEST_F(SafeFileTest, ReadGivesTheTextOrTheReason) {
    WriteBytes(folder / "marked.json", "\xEF\xBB\xBF{\"a\":1}");
    std::string error = "unchanged";
    EXPECT_EQ(engine::SafeFile::ReadText(folder / "marked.json", &error), "{\"a\":1}");
    EXPECT_EQ(error, "unchanged");

    const std::string big(100000, 'z');
    WriteBytes(folder / "big.txt", big);
    EXPECT_EQ(engine::SafeFile::ReadText(folder / "big.txt"), big);

    EXPECT_EQ(engine::SafeFile::ReadText(folder / "missing.json", &error), std::nullopt);
    EXPECT_EQ(error, "could not open " + (folder / "missing.json").string() + ": No such file or directory");

    fs::create_directory(folder / "dir");
    EXPECT_EQ(engine::SafeFile::ReadText(folder / "dir", &error), std::nullopt);
    EXPECT_EQ(error, "could not read " + (folder / "dir").string() + ": Is a directory");
    EXPECT_EQ(engine::SafeFile::ReadText(folder / "missing.json"), std::nullopt);  // no error wanted
}

TEST_F(SafeFileTest, Exists) {
    EXPECT_FALSE(engine::SafeFile::Exists(folder / "a.json"));
    WriteBytes(folder / "a.json", "");
    EXPECT_TRUE(engine::SafeFile::Exists(folder / "a.json"));
    EXPECT_TRUE(engine::SafeFile::Exists(folder.Path()));
}

TEST_F(SafeFileTest, SetAsideMovesTheBadFileAndReplacesAnOlderOne) {
    const fs::path file = folder / "PlayerData.json";
    const fs::path aside = folder / "PlayerData.json.corrupt";
    WriteBytes(file, "first bad");
    EXPECT_EQ(engine::SafeFile::SetAside(file), aside);
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json.corrupt"));

    WriteBytes(file, "second bad");
    std::string error;
    EXPECT_EQ(engine::SafeFile::SetAside(file, &error), aside);
    EXPECT_EQ(ReadBytes(aside), "second bad");
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json.corrupt"));

    // The folder is then free for a fresh file.
    ASSERT_TRUE(engine::SafeFile::WriteText(file, "{}"));
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json", "PlayerData.json.corrupt"));
}

TEST_F(SafeFileTest, SetAsideReplacesAnOlderFolderAndReportsAMissingFile) {
    const fs::path file = folder / "a.json";
    fs::create_directories(folder / "a.json.corrupt" / "inside");
    WriteBytes(file, "bad");
    EXPECT_EQ(engine::SafeFile::SetAside(file), folder / "a.json.corrupt");
    EXPECT_EQ(ReadBytes(folder / "a.json.corrupt"), "bad");

    std::string error;
    EXPECT_EQ(engine::SafeFile::SetAside(folder / "gone.json", &error), std::nullopt);
    EXPECT_EQ(error,
              "could not set aside " + (folder / "gone.json").string() + ": No such file or directory");
    EXPECT_TRUE(fs::exists(folder / "a.json.corrupt"));
}

}  // namespace
