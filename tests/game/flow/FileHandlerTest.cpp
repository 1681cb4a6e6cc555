/*
 * Checks how player and gun records are stored as JSON files in a data folder, down to the exact
 * text, the log lines and the file names left behind. A save is only queued when SaveToJSON
 * returns true; reads already see the queued value, and Flush tells whether the writing worked.
 * Reads keep three cases apart: a missing or empty file is simply no record, a file with bad
 * contents is renamed to a ".corrupt" copy, and a file that could not be read stays in place and
 * blocks saves until a read succeeds.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "FlowTest.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GunDataManager.h"
#include "game/flow/PlayerData.h"

namespace flowtest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The odd key spellings are part of the stored format. A key that is renamed in the code would
// count as missing in existing files, and its field would silently fall back to the default.
constexpr const char* kFreshRecordAfterFirstStart =
    R"({"playerCurrancy":0,"CameraLookSensitivity":0.0,"isVibrateEnable":true,"isSoundEnable":true,)"
    R"("slectedWeopenIndex":0,"currentGameLevel":2,"isReviwed":false,"gamestartCount":1,)"
    R"("shadowQuality":2})";

class FileHandlerTest : public FlowTest {};

TEST_F(FileHandlerTest, PathIsTheDataFolderASlashAndTheName) {
    EXPECT_EQ(FileHandler::GetPath("PlayerData.json"), folder.Path().string() + "/PlayerData.json");
    EXPECT_EQ(FileHandler::PlayerDataSaveFileName, "PlayerData.json");
    EXPECT_EQ(FileHandler::GunsLevelingManagerDataFileName, "GunsLevel.json");
}

TEST_F(FileHandlerTest, ANewRecordIsStoredAsCompactJsonInFieldOrder) {
    PlayerData record;
    record.gamestartCount = 1;
    ASSERT_TRUE(FileHandler::SaveToJSON(record, FileHandler::PlayerDataSaveFileName));
    EXPECT_EQ(Read("PlayerData.json"), kFreshRecordAfterFirstStart);
    // The folder must hold nothing else, so a save may not leave a temporary file behind.
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json"));
}

TEST_F(FileHandlerTest, DefaultGunRecordsAreStoredWithTheirTenKeysAndOnlyGunZeroUnlocked) {
    GunDataManager manager;
    manager.SetupGunsLevel();
    ASSERT_TRUE(FileHandler::SaveToJSON(manager, FileHandler::GunsLevelingManagerDataFileName));
    // The text shared by all guns stops right before the value of IsLocked, the one field in which
    // gun 0 differs from the seven others.
    const std::string gun =
        R"({"currentGunLevel":0,"maxGunLevel":0,"priceToUpgrade":0,"gunIndex":0,"damageAmount":0.0,)"
        R"("FireRateTimePerSecond":0.0,"ammoCapacity":0,"isMaxLevel":false,"IsNew":true,"IsLocked":)";
    std::string expected = R"({"guns":[)" + gun + "false}";
    for (int i = 1; i < 8; ++i) expected += "," + gun + "true}";
    expected += "]}";
    EXPECT_EQ(Read("GunsLevel.json"), expected);
}

// The floats cover the largest and smallest normal values, the smallest subnormal, negative zero
// and fractions with no exact decimal form. Each must survive the way to text and back.
TEST_F(FileHandlerTest, SavedRecordsReadBackWithIdenticalValuesFloatsBitForBit) {
    const std::vector<float> floats{
        0.5f,  0.1f,      1e-7f,         FLT_MAX,    FLT_MIN, std::nextafter(0.0f, 1.0f),
        -0.0f, -123.456f, 7.038531e-26f, 1.0f / 3.0f};
    for (float value : floats) {
        SCOPED_TRACE(value);
        PlayerData record;
        // The integers sit at both ends of the 32-bit range and the flags are set away from their
        // defaults, so a field that was not stored would show up as a default value.
        record.playerCurrancy = std::numeric_limits<int32_t>::min();
        record.CameraLookSensitivity = value;
        record.isVibrateEnable = false;
        record.isSoundEnable = false;
        record.slectedWeopenIndex = 7;
        record.currentGameLevel = std::numeric_limits<int32_t>::max();
        record.isReviwed = true;
        record.gamestartCount = 41;
        ASSERT_TRUE(FileHandler::SaveToJSON(record, FileHandler::PlayerDataSaveFileName));
        const std::optional<PlayerData> back = FileHandler::ReadFromJSON<PlayerData>("PlayerData.json");
        ASSERT_TRUE(back.has_value());
        // Bits are compared because == treats -0.0f and 0.0f as equal and would miss a lost sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(back->CameraLookSensitivity), std::bit_cast<uint32_t>(value));
        EXPECT_EQ(back->playerCurrancy, record.playerCurrancy);
        EXPECT_EQ(back->isVibrateEnable, false);
        EXPECT_EQ(back->isSoundEnable, false);
        EXPECT_EQ(back->slectedWeopenIndex, 7);
        EXPECT_EQ(back->currentGameLevel, record.currentGameLevel);
        EXPECT_EQ(back->isReviwed, true);
        EXPECT_EQ(back->gamestartCount, 41);

        GunDataManager manager;
        manager.SetupGunsLevel();
        // The fourth argument, 4, picks the gun. The fire rate gets a different value from the
        // damage, so two swapped fields would be noticed for nearly every float in the list.
        ASSERT_TRUE(manager.SetGunData(3, 5, 250, 4, value, value * 0.35f, 12, false, false));
        ASSERT_TRUE(FileHandler::SaveToJSON(manager, "GunsLevel.json"));
        const std::optional<GunDataManager> guns =
            FileHandler::ReadFromJSON<GunDataManager>("GunsLevel.json");
        ASSERT_TRUE(guns.has_value());
        EXPECT_EQ(std::bit_cast<uint32_t>(guns->guns[4].damageAmount), std::bit_cast<uint32_t>(value));
        EXPECT_EQ(std::bit_cast<uint32_t>(guns->guns[4].FireRateTimePerSecond),
                  std::bit_cast<uint32_t>(value * 0.35f));
        EXPECT_EQ(guns->guns[4].priceToUpgrade, 250);
        EXPECT_FALSE(guns->guns[4].IsNew);
        // Gun 5 was not touched and must still have its default, which shows that the data went to
        // gun 4 alone.
        EXPECT_TRUE(guns->guns[5].IsNew);
    }
}

TEST_F(FileHandlerTest, MissingEmptyAndBraceOnlyFilesHoldNoRecordAndAreLeftAlone) {
    EXPECT_FALSE(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json").has_value());
    EXPECT_FALSE(FileHandler::Exists("PlayerData.json"));
    // Both texts count as "nothing saved yet": the file exists, but neither a record read nor a
    // list read finds anything in it. It is neither renamed nor rewritten.
    for (const char* text : {"", "{}"}) {
        SCOPED_TRACE(text);
        Write("PlayerData.json", text);
        EXPECT_TRUE(FileHandler::Exists("PlayerData.json"));
        EXPECT_FALSE(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json").has_value());
        EXPECT_TRUE(FileHandler::ReadListFromJSON<GunData>("PlayerData.json").empty());
        EXPECT_EQ(Read("PlayerData.json"), text);
    }
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json"));
    // Having no record is a normal state, so it must not be logged as an error.
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(FileHandlerTest, MissingKeysKeepTheDefaultsAndUnknownKeysAreIgnored) {
    // The text starts with the UTF-8 byte order mark, which the reader has to skip. The unknown
    // key holds an array, so a whole nested value must be passed over, not just a number.
    Write("PlayerData.json", "\xEF\xBB\xBF{\"gamestartCount\":4,\"someday\":[1,2],\"isSoundEnable\":false}");
    const std::optional<PlayerData> record = FileHandler::ReadFromJSON<PlayerData>("PlayerData.json");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->gamestartCount, 4);
    EXPECT_FALSE(record->isSoundEnable);
    EXPECT_TRUE(record->isVibrateEnable);
    // This key is not in the file; 2 is the record's own default, not zero.
    EXPECT_EQ(record->currentGameLevel, 2);
    EXPECT_EQ(record->CameraLookSensitivity, 0.0f);
}

TEST_F(FileHandlerTest, ChangingOneFieldRewritesTheRecordWithTheOthersUnchanged) {
    PlayerData record;
    record.playerCurrancy = 1200;
    record.CameraLookSensitivity = 0.7f;
    record.slectedWeopenIndex = 3;
    record.currentGameLevel = 4;
    record.gamestartCount = 9;
    ASSERT_TRUE(FileHandler::SaveToJSON(record, "PlayerData.json"));
    const std::string before = Read("PlayerData.json");

    // UpdateJSON reads the record, lets the callback change it and saves the whole record again,
    // so callers need not know the other fields.
    ASSERT_TRUE(FileHandler::UpdateJSON<PlayerData>("PlayerData.json",
                                                    [](PlayerData& r) { r.isSoundEnable = false; }));
    // The expected text is the old file with one word replaced. This also catches a changed key
    // order or a float such as 0.7 written with other digits.
    std::string expected = before;
    const std::string on = "\"isSoundEnable\":true";
    expected.replace(expected.find(on), on.size(), "\"isSoundEnable\":false");
    EXPECT_EQ(Read("PlayerData.json"), expected);
}

TEST_F(FileHandlerTest, ChangingAFieldOfAnAbsentRecordFailsQuietlyWithoutWriting) {
    // The callback must not run at all when there is no record: an update never creates a record
    // out of defaults.
    int calls = 0;
    EXPECT_FALSE(FileHandler::UpdateJSON<PlayerData>("PlayerData.json", [&](PlayerData&) { ++calls; }));
    Write("PlayerData.json", "{}");
    EXPECT_FALSE(FileHandler::UpdateJSON<PlayerData>("PlayerData.json", [&](PlayerData&) { ++calls; }));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Read("PlayerData.json"), "{}");
    EXPECT_TRUE(log.Lines().empty());
}

// One file text that cannot be read as a player record, and a part of the message that should
// explain why.
struct UnreadableCase {
    const char* name;
    const char* text;
    const char* reason;  // part of the logged line
};

class UnreadablePlayerFile : public FileHandlerTest, public ::testing::WithParamInterface<UnreadableCase> {};

// Bad contents are never thrown away: the file moves to a new name with its text unchanged, and
// the single log line names the path, the reason and the new name.
TEST_P(UnreadablePlayerFile, IsSetAsideWithOneErrorLineAndReadsAsNoRecord) {
    const UnreadableCase& c = GetParam();
    Write("PlayerData.json", c.text);
    EXPECT_FALSE(FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName).has_value());
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json.corrupt"));
    EXPECT_EQ(Read("PlayerData.json.corrupt"), c.text);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_THAT(log.Lines()[0].text, HasSubstr(File("PlayerData.json").string()));
    EXPECT_THAT(log.Lines()[0].text, HasSubstr(c.reason));
    EXPECT_THAT(log.Lines()[0].text, HasSubstr("PlayerData.json.corrupt"));
    // From now on the file is simply missing.
    EXPECT_FALSE(FileHandler::Exists(FileHandler::PlayerDataSaveFileName));
    // An update must not bring the file back with default values after it was set aside.
    EXPECT_FALSE(
        FileHandler::UpdateJSON<PlayerData>("PlayerData.json", [](PlayerData& r) { r.isReviwed = true; }));
}

// The integer cases lie just outside 32 bits: 2147483648 is one above the maximum and -2147483649
// one below the minimum. 1e39 is a valid double but exceeds the float maximum of about 3.4e38. A
// file of white space counts as unreadable, unlike the empty file, which is simply no record.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadablePlayerFile,
    ::testing::Values(
        UnreadableCase{"Malformed", "{\"playerCurrancy\":", "line 1"},
        UnreadableCase{"Truncated", R"({"playerCurrancy":0,"CameraLookSensitivity":0.0,"isVi)", "line 1"},
        UnreadableCase{"WhiteSpaceOnly", "  \n", "line"},
        UnreadableCase{"TextForANumber", R"({"playerCurrancy":"lots"})", "playerCurrancy"},
        UnreadableCase{"NumberForAFlag", R"({"isSoundEnable":1})", "isSoundEnable"},
        UnreadableCase{"FractionForAnInteger", R"({"currentGameLevel":2.5})", "currentGameLevel"},
        UnreadableCase{"IntegerAboveThirtyTwoBits", R"({"gamestartCount":2147483648})",
                       "expected a 32-bit integer"},
        UnreadableCase{"IntegerBelowThirtyTwoBits", R"({"playerCurrancy":-2147483649})",
                       "expected a 32-bit integer"},
        UnreadableCase{"HugeInteger", R"({"playerCurrancy":99999999999999999999999})", "playerCurrancy"},
        UnreadableCase{"FloatPastTheFloatRange", R"({"CameraLookSensitivity":1e39})",
                       "CameraLookSensitivity"},
        UnreadableCase{"ArrayAtTheTop", "[1,2,3]", "expected an object"},
        UnreadableCase{"NullAtTheTop", "null", "expected an object"}),
    [](const auto& info) { return std::string(info.param.name); });

// These are the last values inside the range, the neighbours of the two refused ones above, so a
// range check that is off by one fails here or there.
TEST_F(FileHandlerTest, IntegersAtTheEdgesOfThirtyTwoBitsStillRead) {
    Write("PlayerData.json", R"({"playerCurrancy":-2147483648,"gamestartCount":2147483647})");
    const std::optional<PlayerData> record = FileHandler::ReadFromJSON<PlayerData>("PlayerData.json");
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->playerCurrancy, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(record->gamestartCount, std::numeric_limits<int32_t>::max());
}

// The first text is well-formed JSON with a single gun and is still refused. A gun file is
// therefore held to more than a player file, where missing keys just keep their defaults.
TEST_F(FileHandlerTest, AnUnreadableGunFileIsSetAsideToo) {
    std::size_t copies = 0;
    for (const char* text :
         {R"({"guns":[{"gunIndex":0}]})", R"({"guns":[{"damageAmount":"x"}]})", "{\"guns\":"}) {
        SCOPED_TRACE(text);
        // The log is emptied for each text so that the count below covers this read alone.
        log.Clear();
        Write("GunsLevel.json", text);
        EXPECT_FALSE(FileHandler::ReadFromJSON<GunDataManager>(FileHandler::GunsLevelingManagerDataFileName));
        EXPECT_FALSE(Has("GunsLevel.json"));
        EXPECT_EQ(folder.Names().size(), ++copies);  // every set-aside copy is kept
        // The newest copy always gets the plain ".corrupt" name; earlier ones move to numbered
        // names.
        EXPECT_EQ(Read("GunsLevel.json.corrupt"), text);
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

// A step of the file write at which a failure is forced.
struct FailedWriteCase {
    const char* name;
    engine::WriteStage stage;
};

class FailedPlayerWrite : public FileHandlerTest, public ::testing::WithParamInterface<FailedWriteCase> {};

// A failed write must cost only the new value. The old file stays whole, and since the save had
// been accepted already, the failure shows up in Flush and in the log.
TEST_P(FailedPlayerWrite, LeavesTheOldFileAndIsLogged) {
    PlayerData record;
    record.playerCurrancy = 500;
    ASSERT_TRUE(FileHandler::SaveToJSON(record, "PlayerData.json"));
    // The first save has to be on disk before the fault is set, otherwise there would be no old
    // file to keep.
    const std::string before = Read("PlayerData.json");

    engine::SafeFile::SetFaultForTesting(GetParam().stage);
    record.playerCurrancy = 999999;
    EXPECT_TRUE(FileHandler::SaveToJSON(record, "PlayerData.json"));  // queued; written in the background
    EXPECT_FALSE(FileHandler::Flush());
    EXPECT_EQ(Read("PlayerData.json"), before);
    // No half-written temporary file may remain beside the old one.
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json"));
    // Successful record saves log nothing, so the one line belongs to the failure.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0].text, StartsWith("Could not save " + File("PlayerData.json").string() + ": "));
    // The queued 999999 must be dropped once its write has failed. If reads still served it from
    // memory, the game would show progress that the disk does not have.
    EXPECT_EQ(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json")->playerCurrancy, 500);
}

// The result must be the same whether the file could not be opened, was written only in part,
// could not be synced or could not be renamed.
INSTANTIATE_TEST_SUITE_P(Stages, FailedPlayerWrite,
                         ::testing::Values(FailedWriteCase{"Open", engine::WriteStage::Open},
                                           FailedWriteCase{"HalfWay", engine::WriteStage::WriteHalf},
                                           FailedWriteCase{"Sync", engine::WriteStage::Sync},
                                           FailedWriteCase{"Rename", engine::WriteStage::Rename}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileHandlerTest, AWriteIntoAMissingFolderFailsWithALogLine) {
    // The folder is never created, so the write has nowhere to go. The save is still accepted, as
    // it is only queued, and Flush reports the failure.
    engine::Application::SetPersistentDataPath((folder / "gone").string());
    EXPECT_TRUE(FileHandler::SaveToJSON(PlayerData{}, "PlayerData.json"));
    EXPECT_FALSE(FileHandler::Flush());
    EXPECT_EQ(log.Count("Could not save"), 1);
}

TEST_F(FileHandlerTest, ListsAreStoredInTheItemsWrapperAndTheSaveLogsThePath) {
    std::vector<GunData> list(2);
    list[1].gunIndex = 1;
    list[1].damageAmount = 2.5f;
    ASSERT_TRUE(FileHandler::SaveToJSON(list, "list.json"));
    // Saving a list logs its path, whereas saving a single record stays silent.
    EXPECT_TRUE(log.Contains(File("list.json").string()));
    // rfind with position 0 looks only at the start of the text, so this checks that the file
    // begins with the wrapper object and its "Items" key.
    EXPECT_EQ(Read("list.json").rfind(R"({"Items":[{"currentGunLevel":0,)", 0), 0u);
    const std::vector<GunData> back = FileHandler::ReadListFromJSON<GunData>("list.json");
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].gunIndex, 1);
    EXPECT_EQ(back[1].damageAmount, 2.5f);
}

TEST_F(FileHandlerTest, ListReadsOfMissingOrUnreadableFilesGiveAnEmptyList) {
    EXPECT_TRUE(FileHandler::ReadListFromJSON<GunData>("list.json").empty());
    // Valid JSON without an "Items" key is treated as a list that was never saved: the result is
    // empty and nothing is logged.
    Write("list.json", R"({"Other":[]})");
    EXPECT_TRUE(FileHandler::ReadListFromJSON<GunData>("list.json").empty());
    EXPECT_TRUE(log.Lines().empty());
    // Here the key is present but an item has the wrong type, so the file counts as unreadable and
    // is set aside, with one log line.
    Write("list.json", R"({"Items":[{"gunIndex":"one"}]})");
    EXPECT_TRUE(FileHandler::ReadListFromJSON<GunData>("list.json").empty());
    EXPECT_THAT(folder.Names(), ElementsAre("list.json.corrupt"));
    EXPECT_EQ(log.Count("Could not read"), 1);
}

TEST_F(FileHandlerTest, ASavedRecordReadsBackBeforeItReachesTheDisk) {
    PlayerData record;
    for (int i = 1; i <= 50; ++i) {
        // In the first round there is no record yet, so the update fails and i == 1 excuses it.
        // From the second round on it must succeed, even if the former save is still waiting to be
        // written.
        ASSERT_TRUE(FileHandler::UpdateJSON<PlayerData>("PlayerData.json", [](PlayerData&) {}) || i == 1);
        record.playerCurrancy = i;
        ASSERT_TRUE(FileHandler::SaveToJSON(record, "PlayerData.json"));
        ASSERT_TRUE(FileHandler::Exists("PlayerData.json"));
        // Each read must return the newest value, not an older one that has already reached the
        // file.
        ASSERT_EQ(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json")->playerCurrancy, i);
    }
    // Fifty quick saves to one file must end with the last one on disk; an older write may not
    // land after a newer one.
    EXPECT_THAT(Read("PlayerData.json"), HasSubstr("\"playerCurrancy\":50,"));
}

// A read that fails says nothing about the contents, so the file must not be set aside as corrupt.
// Nor may a caller that got no record replace the player's progress with a default one.
TEST_F(FileHandlerTest, AFailedReadLeavesTheSaveInPlaceAndNothingIsWrittenOverIt) {
    PlayerData progress;
    progress.playerCurrancy = 4200;
    progress.currentGameLevel = 5;
    ASSERT_TRUE(FileHandler::SaveToJSON(progress, "PlayerData.json"));
    const std::string saved = Read("PlayerData.json");

    // These stand for too many open files, a device error and an interrupted call, all of which
    // can strike a perfectly good file.
    for (const int error : {EMFILE, EIO, EINTR}) {
        SCOPED_TRACE(error);
        ASSERT_TRUE(FileHandler::Flush());  // a save still queued would be read from memory
        log.Clear();
        engine::SafeFile::SetReadFaultForTesting(error);
        EXPECT_FALSE(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json").has_value());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0].text, HasSubstr("Could not read " + File("PlayerData.json").string()));
        EXPECT_THAT(log.Lines()[0].text, HasSubstr("left it as it is"));

        // The creator's default record is refused, with one line, and the file keeps the progress.
        EXPECT_FALSE(FileHandler::SaveToJSON(PlayerData{}, "PlayerData.json"));
        // The hold does not wear off after one refusal: a second save is turned down as well and
        // logs its own line, hence the count of 2.
        EXPECT_FALSE(FileHandler::SaveToJSON(PlayerData{}, "PlayerData.json"));
        EXPECT_EQ(log.Count("Did not save " + File("PlayerData.json").string()), 2);
        EXPECT_EQ(Read("PlayerData.json"), saved);
        EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json"));

        // A read that works lifts the hold.
        EXPECT_EQ(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json")->playerCurrancy, 4200);
        EXPECT_TRUE(FileHandler::UpdateJSON<PlayerData>("PlayerData.json",
                                                        [](PlayerData& r) { r.isReviwed = true; }));
        EXPECT_TRUE(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json")->isReviwed);
        // Sets the flag back so that the file again equals the saved text, which the next round
        // compares against.
        EXPECT_TRUE(FileHandler::UpdateJSON<PlayerData>("PlayerData.json",
                                                        [](PlayerData& r) { r.isReviwed = false; }));
    }
}

TEST_F(FileHandlerTest, WhatIsNoSaveFileIsSetAsideWithoutWaitingOrReadingItWhole) {
    // Opening a pipe for reading normally blocks until someone opens it for writing, and nobody
    // does here. A reader that did not look at the kind of file first would hang the test.
    ASSERT_EQ(::mkfifo(File("PlayerData.json").c_str(), 0600), 0);
    EXPECT_FALSE(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json").has_value());
    EXPECT_TRUE(std::filesystem::is_fifo(File("PlayerData.json.corrupt")));

    // This link leads to an endless stream of zero bytes, so reading to the end would never
    // finish. The link itself is moved aside, not what it points to.
    std::filesystem::create_symlink("/dev/zero", File("PlayerData.json"));
    EXPECT_FALSE(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json").has_value());
    EXPECT_TRUE(std::filesystem::is_symlink(File("PlayerData.json.corrupt")));

    // The padding is white space inside the braces, so the text is valid JSON and would be a good
    // record. Only its size, just over the limit, can be the reason to refuse it.
    Write("PlayerData.json",
          "{\"playerCurrancy\":1," + std::string(engine::SafeFile::kDataFileLimit, ' ') + "}");
    EXPECT_FALSE(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json").has_value());
    EXPECT_THAT(log.Lines().back().text, HasSubstr("larger than"));

    // Every copy is kept: the pipe, the link and the large file.
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json.corrupt", "PlayerData.json.corrupt.1",
                                            "PlayerData.json.corrupt.2"));
    // The pipe was set aside first and has moved up one number with each later copy, from the
    // plain name to ".1" and then ".2".
    EXPECT_TRUE(std::filesystem::is_fifo(File("PlayerData.json.corrupt.2")));
}

TEST_F(FileHandlerTest, PastTheLimitTheOldestSetAsideCopyGoesWithOneLine) {
    // The loop runs once more than the number of copies kept, so exactly one has to go.
    for (int i = 0; i <= engine::SafeFile::kSetAsideCopies; ++i) {
        Write("PlayerData.json", "bad " + std::to_string(i));
        EXPECT_FALSE(FileHandler::ReadFromJSON<PlayerData>("PlayerData.json").has_value());
    }
    EXPECT_EQ(log.Count("Removed the oldest set-aside copy " + File("PlayerData.json.corrupt.4").string()),
              1);
    // Six files, "bad 0" to "bad 5", were set aside and five are kept. The newest has the plain
    // name, "bad 1" is now the oldest at ".4", and "bad 0" was removed from that place to make
    // room.
    EXPECT_EQ(Read("PlayerData.json.corrupt"), "bad 5");
    EXPECT_EQ(Read("PlayerData.json.corrupt.4"), "bad 1");
}

}  // namespace
}  // namespace flowtest
