/*
 * Checks that a write to a file either replaces it whole or leaves the old contents, and that
 * reads, appends and set-aside copies report failures with a reason. A write goes through a
 * temporary file, a sync, a rename over the target and a sync of the folder, and faults injected
 * at these stages show what is left behind after each. The injected faults are static state of
 * SafeFile, so the fixtures clear them after each test. Real failures are provoked too, with
 * missing folders, pipes, devices, link loops and a file size limit. Many tests end by listing the
 * folder, since a stray temporary file would show there.
 */
#include "engine/io/SafeFile.h"

#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    // GoogleTest runs this even after a failed ASSERT has left the test early, so a fault that was
    // set but not yet used up cannot reach the next test.
    void TearDown() override {
        engine::SafeFile::SetFaultForTesting(engine::WriteStage::None);
        engine::SafeFile::SetReadFaultForTesting(0);
    }
    TempFolder folder;
};

TEST_F(SafeFileTest, WriteCreatesThenReplacesTheWholeFile) {
    const fs::path file = folder / "PlayerData.json";
    ASSERT_TRUE(engine::SafeFile::WriteText(file, "a much longer first text"));
    EXPECT_EQ(ReadBytes(file), "a much longer first text");
    // The second text is shorter on purpose: written over the first in place without truncation,
    // it would leave "shorth longer first text".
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
        // The sizes run from 0 to 24000 bytes, so an empty write is among them.
        ASSERT_TRUE(engine::SafeFile::WriteText(folder / "b.json", std::string(i * 1000, 'x')));
    }
    EXPECT_EQ(ReadBytes(folder / "a.json"), "24");
    EXPECT_THAT(folder.Names(), ElementsAre("a.json", "b.json"));
}

TEST_F(SafeFileTest, WriteThroughARelativePathUsesTheWorkingFolder) {
    const fs::path before = fs::current_path();
    fs::current_path(folder.Path());
    // A bare name has an empty parent path, so the folder for the temporary file and the folder
    // sync has to be taken as the working folder.
    const engine::WriteResult result = engine::SafeFile::WriteText("plain.txt", "here");
    // The working folder belongs to the whole process, so it is put back before the ASSERT, which
    // could otherwise return and leave later tests running in the temporary folder.
    fs::current_path(before);
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(ReadBytes(folder / "plain.txt"), "here");
}

// One stage at which a write is made to fail, with the start of the message expected. The messages
// go on with a path that differs from run to run, so only the start is compared.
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

// Until the rename, only the temporary file has been touched, so a fault at any of these stages
// must leave the old bytes in place. The failed write must also remove its temporary file, which
// the folder listing proves.
TEST_P(SafeFileInterruptedWrite, LeavesThePreviousFileIntactAndNoTemporary) {
    const fs::path file = folder / "GunsLevel.json";
    WriteBytes(file, "previous contents");

    engine::SafeFile::SetFaultForTesting(GetParam().stage);
    const engine::WriteResult result =
        engine::SafeFile::WriteText(file, "the new contents, long enough to split");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(static_cast<bool>(result));
    EXPECT_THAT(result.error, StartsWith(GetParam().error));
    // The system's text for EIO, the error an injected fault stands for.
    EXPECT_THAT(result.error, HasSubstr("Input/output error"));
    EXPECT_EQ(ReadBytes(file), "previous contents");
    EXPECT_THAT(folder.Names(), ElementsAre("GunsLevel.json"));

    // The fault was for one write only.
    ASSERT_TRUE(engine::SafeFile::WriteText(file, "next"));
    EXPECT_EQ(ReadBytes(file), "next");
}

// With no earlier file, a failed write must leave the folder empty: neither a partly written
// target nor a temporary file.
TEST_P(SafeFileInterruptedWrite, CreatesNothingWhenThereWasNoFile) {
    engine::SafeFile::SetFaultForTesting(GetParam().stage);
    EXPECT_FALSE(engine::SafeFile::WriteText(folder / "new.json", "text"));
    EXPECT_TRUE(folder.Names().empty());
}

// FolderSync is not in this table because it comes after the rename, when the old contents are
// already gone. It has its own test below.
INSTANTIATE_TEST_SUITE_P(
    EveryStageBeforeTheRename, SafeFileInterruptedWrite,
    ::testing::Values(FaultCase{"Open", engine::WriteStage::Open, "could not create the temporary file "},
                      FaultCase{"WriteHalf", engine::WriteStage::WriteHalf, "could not write "},
                      FaultCase{"Sync", engine::WriteStage::Sync, "could not sync "},
                      FaultCase{"Rename", engine::WriteStage::Rename, "could not replace "}),
    [](const auto& info) { return std::string(info.param.name); });

// A false result does not always mean that the old file is still there. Here the rename has been
// done and only the folder sync failed, so the new text is in place but may not outlast a power
// cut. The message starts with "replaced the file" so that the two cases can be told apart.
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
    // This write gets as far as the rename, which the system refuses for a file over a folder. The
    // temporary file exists by then, so the listing below also checks that it was removed.
    const engine::WriteResult taken = engine::SafeFile::WriteText(folder / "taken.json", "x");
    EXPECT_FALSE(taken);
    EXPECT_THAT(taken.error, StartsWith("could not replace " + (folder / "taken.json").string() + ": "));
    EXPECT_TRUE(fs::is_directory(folder / "taken.json"));
    EXPECT_THAT(folder.Names(), ElementsAre("taken.json"));

    // Appending an empty name leaves a path that ends in a separator, so there is no file name to
    // write to.
    const engine::WriteResult noName = engine::SafeFile::WriteText(folder.Path() / "", "x");
    EXPECT_FALSE(noName);
    EXPECT_THAT(noName.error, StartsWith("no file name in "));
}

TEST_F(SafeFileTest, ReadGivesTheTextOrTheReason) {
    WriteBytes(folder / "marked.json", "\xEF\xBB\xBF{\"a\":1}");
    std::string error = "unchanged";
    EXPECT_EQ(engine::SafeFile::ReadText(folder / "marked.json", &error), "{\"a\":1}");
    // A successful read leaves the caller's error string as it was, so callers must go by the
    // result and not by whether the string is empty.
    EXPECT_EQ(error, "unchanged");

    const std::string big(100000, 'z');
    WriteBytes(folder / "big.txt", big);
    EXPECT_EQ(engine::SafeFile::ReadText(folder / "big.txt"), big);

    EXPECT_EQ(engine::SafeFile::ReadText(folder / "missing.json", &error), std::nullopt);
    EXPECT_EQ(error, "could not open " + (folder / "missing.json").string() + ": No such file or directory");

    fs::create_directory(folder / "dir");
    EXPECT_EQ(engine::SafeFile::ReadText(folder / "dir", &error), std::nullopt);
    // A folder can be opened for reading on POSIX, so it has to be refused by its type. That is
    // why the message says "could not read" and not "could not open".
    EXPECT_EQ(error, "could not read " + (folder / "dir").string() + ": it is a folder, not a regular file");
    EXPECT_EQ(engine::SafeFile::ReadText(folder / "missing.json"), std::nullopt);  // no error wanted
}

TEST_F(SafeFileTest, Exists) {
    EXPECT_FALSE(engine::SafeFile::Exists(folder / "a.json"));
    WriteBytes(folder / "a.json", "");
    EXPECT_TRUE(engine::SafeFile::Exists(folder / "a.json"));
    EXPECT_TRUE(engine::SafeFile::Exists(folder.Path()));
}

TEST_F(SafeFileTest, SetAsideKeepsEveryCopyUpToTheLimitDroppingTheOldest) {
    const fs::path file = folder / "PlayerData.json";
    const fs::path aside = folder / "PlayerData.json.corrupt";
    // Starts with a value so that the test can tell a path that was cleared from one that was
    // never touched.
    fs::path dropped = "unchanged";
    WriteBytes(file, "bad 0");
    EXPECT_EQ(engine::SafeFile::SetAside(file, nullptr, &dropped), aside);
    EXPECT_TRUE(dropped.empty());
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json.corrupt"));

    // The newest is always NAME.corrupt; older ones move one number up.
    for (int i = 1; i < engine::SafeFile::kSetAsideCopies; ++i) {
        WriteBytes(file, "bad " + std::to_string(i));
        ASSERT_EQ(engine::SafeFile::SetAside(file, nullptr, &dropped), aside);
        EXPECT_TRUE(dropped.empty());
    }
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json.corrupt", "PlayerData.json.corrupt.1",
                                            "PlayerData.json.corrupt.2", "PlayerData.json.corrupt.3",
                                            "PlayerData.json.corrupt.4"));
    EXPECT_EQ(ReadBytes(aside), "bad 4");
    EXPECT_EQ(ReadBytes(folder / "PlayerData.json.corrupt.4"), "bad 0");

    // Past the limit the oldest goes, and the caller is told which.
    WriteBytes(file, "bad 5");
    ASSERT_EQ(engine::SafeFile::SetAside(file, nullptr, &dropped), aside);
    EXPECT_EQ(dropped, folder / "PlayerData.json.corrupt.4");
    // "bad 0" was in the last place and is gone; "bad 1" moved up from .corrupt.3 to take that
    // place.
    EXPECT_EQ(ReadBytes(folder / "PlayerData.json.corrupt.4"), "bad 1");
    EXPECT_EQ(ReadBytes(aside), "bad 5");
    EXPECT_EQ(folder.Names().size(), 5u);

    // The folder is then free for a fresh file.
    ASSERT_TRUE(engine::SafeFile::WriteText(file, "{}"));
    EXPECT_EQ(folder.Names().front(), "PlayerData.json");
}

TEST_F(SafeFileTest, SetAsideMovesAFolderInTheWayAndReportsAMissingFile) {
    const fs::path file = folder / "a.json";
    // A folder that sits where the file should be is moved like a file, with its contents, which
    // frees the name. The next call then shifts that folder to .corrupt.1 in the same way as an
    // older copy.
    fs::create_directories(folder / "a.json" / "inside");
    EXPECT_EQ(engine::SafeFile::SetAside(file), folder / "a.json.corrupt");
    EXPECT_TRUE(fs::is_directory(folder / "a.json.corrupt" / "inside"));
    WriteBytes(file, "bad");
    EXPECT_EQ(engine::SafeFile::SetAside(file), folder / "a.json.corrupt");
    EXPECT_EQ(ReadBytes(folder / "a.json.corrupt"), "bad");
    EXPECT_TRUE(fs::is_directory(folder / "a.json.corrupt.1"));

    std::string error;
    EXPECT_EQ(engine::SafeFile::SetAside(folder / "gone.json", &error), std::nullopt);
    EXPECT_EQ(error,
              "could not set aside " + (folder / "gone.json").string() + ": No such file or directory");
    EXPECT_THAT(folder.Names(), ElementsAre("a.json.corrupt", "a.json.corrupt.1"));
}

// Opening a pipe that has no writer would normally block, and /dev/zero never comes to an end, so
// a plain open and read would hang or run on. Read must settle what kind of file it has without
// waiting.
TEST_F(SafeFileTest, ReadTakesOnlyRegularFilesUpToTheLimitAndNeverWaits) {
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero.json");
    // A link may be made before its target exists, so this one can name itself. Following it fails
    // with the system's error for too many links.
    fs::create_symlink(folder / "loop.json", folder / "loop.json");
    WriteBytes(folder / "big.json", std::string(2000, ' '));
    WriteBytes(folder / "small.json", "{}");
    const struct {
        const char* name;
        engine::ReadFailure failure;
        std::string error;
    } cases[] = {
        {"pipe.json", engine::ReadFailure::NotAFile, ": it is a named pipe, not a regular file"},
        {"zero.json", engine::ReadFailure::NotAFile, ": it is a character device, not a regular file"},
        {"loop.json", engine::ReadFailure::NotAFile, ": Too many levels of symbolic links"},
        {"big.json", engine::ReadFailure::TooLarge, ": larger than 1000 bytes, the limit for it"},
        {"missing.json", engine::ReadFailure::Missing, ": No such file or directory"},
        {"small.json", engine::ReadFailure::None, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The limit of 1000 bytes applies to every case: big.json has 2000 and is refused, while
        // small.json has 2.
        const engine::ReadResult result = engine::SafeFile::Read(folder / c.name, 1000);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.text.has_value(), c.failure == engine::ReadFailure::None);
        if (!c.error.empty()) {
            // The words before the path are left open, because the message may speak of opening or
            // of reading.
            EXPECT_THAT(result.error, HasSubstr((folder / c.name).string() + c.error));
        }
    }
}

// EMFILE tells of the process being out of descriptors and nothing about the file, so it must come
// back as Unreadable and not as Missing. A caller can then avoid treating a good file as lost. The
// second read shows that the fault is used up by the first.
TEST_F(SafeFileTest, AnInjectedReadFaultIsASystemFailureForOneRead) {
    WriteBytes(folder / "a.json", "{}");
    engine::SafeFile::SetReadFaultForTesting(EMFILE);
    const engine::ReadResult failed = engine::SafeFile::Read(folder / "a.json");
    EXPECT_EQ(failed.failure, engine::ReadFailure::Unreadable);
    EXPECT_EQ(failed.error, "could not read " + (folder / "a.json").string() + ": Too many open files");
    EXPECT_EQ(engine::SafeFile::Read(folder / "a.json").text, "{}");
}

TEST_F(SafeFileTest, AReplacedFileKeepsItsPermissions) {
    const fs::path file = folder / "a.json";
    WriteBytes(file, "old");
    // The file is made read-only for everyone, yet the write succeeds, because a rename needs
    // write permission on the folder and not on the file it replaces. The new file has to be given
    // the old one's mode, or it would get the mode it was created with.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(engine::SafeFile::WriteText(file, "new"));
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// An append may find that the last line was cut short by an interrupted write. It then adds a
// newline first, so the broken line stays alone and the new record starts on a line of its own. A
// missing file is created.
TEST_F(SafeFileTest, AppendLinesAddsWithoutRewritingAndClosesATornLine) {
    const fs::path file = folder / "log.jsonl";
    ASSERT_TRUE(engine::SafeFile::AppendLines(file, "{\"a\":1}\n"));
    EXPECT_EQ(ReadBytes(file), "{\"a\":1}\n");

    // Bytes already there are never decoded or rewritten, even ones that look like a UTF-16 mark.
    const std::string odd = "\xFF\xFE{\"b\":\n";
    // The bytes in odd already end in a newline, so only the "torn" part is an unfinished line.
    WriteBytes(file, odd + "{\"torn\":");
    ASSERT_TRUE(engine::SafeFile::AppendLines(file, "{\"c\":3}\n"));
    EXPECT_EQ(ReadBytes(file), odd + "{\"torn\":\n{\"c\":3}\n");

    fs::create_directory(folder / "dir.jsonl");
    // A folder cannot be opened for writing, so unlike a read this fails at the open.
    const engine::WriteResult onFolder = engine::SafeFile::AppendLines(folder / "dir.jsonl", "x\n");
    EXPECT_FALSE(onFolder);
    EXPECT_THAT(onFolder.error, StartsWith("could not open " + (folder / "dir.jsonl").string()));
}

// The copies are numbered 1 and 2, so the third and fourth rotations each push one out. After the
// rounds for "0" and "1", .1 holds "1" and .2 holds "0"; round "2" drops "0", and round "3" drops
// "1" and leaves "3" and "2". This is why dropped is empty only while i is below 2.
TEST_F(SafeFileTest, RotateShiftsNumberedCopies) {
    const fs::path log = folder / "log.jsonl";
    for (int i = 0; i < 4; ++i) {
        WriteBytes(log, std::to_string(i));
        fs::path dropped;
        ASSERT_EQ(engine::SafeFile::Rotate(log, log, 1, 2, nullptr, &dropped), folder / "log.jsonl.1");
        EXPECT_EQ(dropped.empty(), i < 2);
    }
    EXPECT_THAT(folder.Names(), ElementsAre("log.jsonl.1", "log.jsonl.2"));
    EXPECT_EQ(ReadBytes(folder / "log.jsonl.1"), "3");
    EXPECT_EQ(ReadBytes(folder / "log.jsonl.2"), "2");
}

TEST_F(SafeFileTest, StaleTemporariesOfEndedProcessesAreRemoved) {
    const pid_t child = ::fork();
    // _exit ends the child at once, without running exit handlers or flushing output buffers
    // copied from the test program.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    // The wait above has reaped the child, so its number no longer belongs to a process. Without
    // it the child would remain as a zombie and its number would still be in use.
    const std::string dead = std::to_string(child);
    const std::string self = std::to_string(::getpid());
    // Only the first two names should go. The others each miss one condition: process 1 and this
    // process are still running, one name has no file name before .tmp, one lacks the leading dot,
    // one ends in x where a number belongs, and a.json is an ordinary file.
    for (const std::string& name :
         std::vector<std::string>{".a.json.tmp-" + dead + "-1", ".a.json.tmp-" + dead + "-22",
                                  ".a.json.tmp-1-3", ".a.json.tmp-" + self + "-4", ".tmp-" + dead + "-5",
                                  "b.json.tmp-" + dead + "-6", ".c.json.tmp-" + dead + "-x", "a.json"}) {
        WriteBytes(folder / name, "x");
    }
    EXPECT_EQ(engine::SafeFile::RemoveStaleTemporaries(folder.Path()), 2);
    EXPECT_THAT(folder.Names(),
                ElementsAre(".a.json.tmp-1-3", ".a.json.tmp-" + self + "-4", ".c.json.tmp-" + dead + "-x",
                            ".tmp-" + dead + "-5", "a.json", "b.json.tmp-" + dead + "-6"));
}

// The write runs in a child process because a lowered hard limit cannot be raised again without
// privilege, and it would hit every later test. The child reports through its exit code alone: 0
// means that the write failed with the expected error.
TEST_F(SafeFileTest, PastAFileSizeLimitTheWriteFailsAndTheOldFileStays) {
    const fs::path file = folder / "PlayerData.json";
    WriteBytes(file, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // As the game runs: the signal ignored, so the limit is an error like a full disk.
        ::signal(SIGXFSZ, SIG_IGN);
        // At most 100 of the 1000 bytes fit, so the write fails after part of the temporary file
        // has been written, and that file must still be removed.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const engine::WriteResult result = engine::SafeFile::WriteText(file, std::string(1000, 'x'));
        ::_exit(!result && result.error.find("File too large") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by SIGXFSZ would not have exited normally, so this tells a fatal signal apart
    // from a wrong result, which shows as exit code 1.
    ASSERT_TRUE(WIFEXITED(status)) << "the write killed the process";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json"));
}

}  // namespace
