/*
 * Exercises a writer that accepts saves at once and may put them on the disk later. A read must
 * see the newest saved text straight away, Flush must finish the writes and hand back their
 * errors, and a killed process must leave whole files behind. Each test has its own temporary
 * folder, while the pending writes and the injected fault are shared by the process and settled in
 * the teardown. The last test kills a forked child while it saves and compares the files with text
 * that can be computed again from index and version.
 */
#include "engine/io/FileWriter.h"

#include "TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using iotest::ReadBytes;
using iotest::TempFolder;
using iotest::WriteBytes;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

class FileWriterTest : public ::testing::Test {
protected:
    // Runs before the folder member is destroyed, so no write is still pending for a folder that
    // is gone, and the next test starts without a fault.
    void TearDown() override {
        engine::FileWriter::Flush();
        engine::SafeFile::SetFaultForTesting(engine::WriteStage::None);
    }
    TempFolder folder;
};

TEST_F(FileWriterTest, ReadsSeeTheNewestTextAndFlushPutsItOnTheDisk) {
    const fs::path file = folder / "PlayerData.json";
    WriteBytes(file, "on disk");
    EXPECT_EQ(engine::FileWriter::Read(file).text, "on disk");
    // The text grows with each version, up to 9950 dots, and every read follows its save directly,
    // whether or not the write has reached the disk.
    for (int i = 0; i < 200; ++i) {
        engine::FileWriter::Save(file, "version " + std::to_string(i) + std::string(i * 50, '.'));
        ASSERT_EQ(engine::FileWriter::Read(file).text,
                  "version " + std::to_string(i) + std::string(i * 50, '.'));
    }
    // Another spelling of the same path is the same file.
    engine::FileWriter::Save(folder.Path() / "." / "PlayerData.json", "newest");
    EXPECT_EQ(engine::FileWriter::Read(file).text, "newest");

    EXPECT_THAT(engine::FileWriter::Flush(), IsEmpty());
    EXPECT_FALSE(engine::FileWriter::Pending(file));
    EXPECT_EQ(ReadBytes(file), "newest");
    // One name is left: no temporary file, and no second file from the other spelling.
    EXPECT_THAT(folder.Names(), ElementsAre("PlayerData.json"));
    EXPECT_EQ(engine::FileWriter::Read(folder / "none.json").failure, engine::ReadFailure::Missing);
}

TEST_F(FileWriterTest, AFailedWriteLeavesTheOldFileAndIsReportedOnce) {
    const fs::path file = folder / "GunsLevel.json";
    WriteBytes(file, "old");
    // The fault is spent on one write: the later saves in this test do not meet it, though nothing
    // resets it.
    engine::SafeFile::SetFaultForTesting(engine::WriteStage::Sync);
    engine::FileWriter::Save(file, "new");
    const std::vector<std::string> errors = engine::FileWriter::Flush();
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_THAT(errors[0], StartsWith(file.string() + ": could not sync "));
    EXPECT_EQ(ReadBytes(file), "old");
    // Once the write has failed, reads go back to the disk and no longer return the text that was
    // lost.
    EXPECT_EQ(engine::FileWriter::Read(file).text, "old");
    // Flush has already handed the error over, so it is not given out twice.
    EXPECT_THAT(engine::FileWriter::TakeErrors(), IsEmpty());

    // A missing folder is a failure of that write only.
    engine::FileWriter::Save(folder / "no" / "such.json", "x");
    engine::FileWriter::Save(file, "next");
    EXPECT_THAT(engine::FileWriter::Flush(),
                ElementsAre(StartsWith((folder / "no" / "such.json").string() +
                                       ": could not create the temporary file")));
    EXPECT_EQ(ReadBytes(file), "next");
}

// The text of version `version` of file `index`: long enough that a kill often lands inside a write,
// and checkable as a whole.
std::string Version(int index, long version) {
    // Lengths run from 1000 to 60999 characters: file 0 version 1 gets 1000 + 7919 = 8919, file 1
    // version 0 gets 1000 + 104729 % 60000 = 45729.
    const std::size_t length = 1000 + static_cast<std::size_t>((version * 7919 + index * 104729) % 60000);
    return "file " + std::to_string(index) + " version " + std::to_string(version) + " " +
           std::string(length, static_cast<char>('a' + version % 26)) + " end";
}

// -1 when the text is no complete version of that file.
long VersionIn(const std::string& text, int index) {
    const std::string head = "file " + std::to_string(index) + " version ";
    if (!text.starts_with(head)) return -1;
    const long version = std::stol(text.substr(head.size()));
    // The number read from the head is used to build the full text again, so a cut or mixed file
    // fails even when its head is intact.
    return text == Version(index, version) ? version : -1;
}

// Killed at random moments while it saves, the process leaves each file a complete old or new version,
// never an older one than before, and the next start clears the temporary files the kills left.
TEST_F(FileWriterTest, KilledAtAnyMomentEveryFileIsACompleteVersion) {
    constexpr int kFiles = 3;
    // A fixed seed repeats the same waits on each run, though not the exact point where a kill
    // lands.
    std::mt19937 random(20240611);
    std::vector<long> seen(kFiles, -1);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int rounds = 0;
    for (; rounds < 60 && std::chrono::steady_clock::now() < end; ++rounds) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child begins as a real start would, by clearing what the previous kill left.
            engine::SafeFile::RemoveStaleTemporaries(folder.Path());
            // The child ends by itself after five seconds if the parent does not get to kill it.
            const auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            for (long step = 0; std::chrono::steady_clock::now() < stop; ++step) {
                // Versions rise across rounds too: round 2 step 5 is 2000005, above anything from
                // round 1 as long as a round stays below a million steps.
                const long version = rounds * 1000000L + step;
                for (int i = 0; i < kFiles; ++i)
                    engine::FileWriter::Save(folder / ("f" + std::to_string(i)), Version(i, version));
                // Flushing on every third step lets kills land both on queued saves and on forced
                // writes.
                if (step % 3 == 0) engine::FileWriter::Flush();
            }
            ::_exit(0);
        }
        // Until a first write has landed, a start-up long enough for one on a loaded machine.
        const int wait = seen[0] < 0 ? 100000 : std::uniform_int_distribution<int>(500, 15000)(random);
        // In microseconds: 100 ms until file 0 has been seen, then between 0.5 and 15 ms.
        std::this_thread::sleep_for(std::chrono::microseconds(wait));
        ::kill(child, SIGKILL);
        int status = 0;
        // Once the child has been reaped nothing writes to the folder, so the files can be read
        // without a race.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        for (int i = 0; i < kFiles; ++i) {
            const fs::path file = folder / ("f" + std::to_string(i));
            // A file may be absent only as long as no earlier round has seen it.
            if (!fs::exists(file)) {
                ASSERT_EQ(seen[i], -1) << "file " << i << " vanished after round " << rounds;
                continue;
            }
            const long version = VersionIn(ReadBytes(file), i);
            ASSERT_GE(version, 0) << "file " << i << " is torn after round " << rounds;
            ASSERT_GE(version, seen[i]) << "file " << i << " went back to an older version";
            seen[i] = version;
        }
    }
    // Without this the test could pass with no file ever written, as each round would just skip
    // the missing files.
    EXPECT_GT(seen[0], 0) << "no round got as far as a write in " << rounds << " rounds";
    // No further child starts after the last kill, so the parent does the clearing itself.
    engine::SafeFile::RemoveStaleTemporaries(folder.Path());
    EXPECT_THAT(folder.Names(), ::testing::Each(::testing::MatchesRegex("f[0-2]")));
}

}  // namespace
