/*
 * Checks how logged events travel from a memory buffer to JSON-lines files on disk, and what
 * survives when that path is disturbed. Events collect in the buffer until an explicit send, a
 * full buffer, the flush interval or a shutdown writes them; the tests trigger these and read the
 * file back. Failures are staged on the real file system: a folder in the file's place blocks
 * writing, and hand-written bytes play a damaged file. Game events take a second route, to a file
 * of their own on the next engine step.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/io/JsonText.h"
#include "engine/services/Analytics.h"
#include "engine/services/GameEvents.h"
#include "engine/services/Guid.h"
#include "engine/services/JsonLinesFile.h"

namespace engine {
namespace {

class AnalyticsTest : public servicestest::ServicesTest {
protected:
    std::filesystem::path File() const { return Folder() / Analytics::kFileName; }

    // A line that does not parse fails the test but is left out of the result, so callers assert
    // the size before they index into it.
    std::vector<ordered_json> Records(const std::filesystem::path& path) const {
        std::vector<ordered_json> records;
        for (const std::string& line : Lines(path)) {
            std::string error;
            std::optional<ordered_json> record = JsonText::Parse(line, &error);
            EXPECT_TRUE(record.has_value()) << line << ": " << error;
            if (record) records.push_back(*record);
        }
        return records;
    }
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineInTheOrderLogged) {
    Analytics::LogEvent("level_start", "{ Level: 2}");
    Analytics::LogEvent("currency_gained", "{currency_gained :250}");
    // The quotes, line break and backslash must be escaped in the file. A raw line break would
    // split this record in two, and the count of 3 would be wrong.
    Analytics::LogEvent("level_restart", "say \"hi\"\nback\\slash");
    ASSERT_TRUE(Analytics::SendBuffered());

    const std::vector<ordered_json> records = Records(File());
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["name"], "level_start");
    EXPECT_EQ(records[0]["parameterText"], "{ Level: 2}");
    EXPECT_EQ(records[1]["name"], "currency_gained");
    EXPECT_EQ(records[1]["parameterText"], "{currency_gained :250}");
    EXPECT_EQ(records[2]["parameterText"], "say \"hi\"\nback\\slash");
    for (const ordered_json& record : records) {
        EXPECT_EQ(record["sessionId"], Analytics::SessionId());
        // The time differs on every run, so only its length is compared: 24 characters, down to
        // milliseconds and the closing Z.
        EXPECT_EQ(record["time"].get<std::string>().size(), std::string("2026-12-23T12:34:56.789Z").size());
    }
    EXPECT_TRUE(Guid::IsValid(Analytics::SessionId()));

    // A later send adds to the file; it never rewrites what was sent.
    Analytics::LogEvent("level_fail", "{ Level: 2}");
    Analytics::SendBuffered();
    const std::vector<ordered_json> more = Records(File());
    ASSERT_EQ(more.size(), 4u);
    EXPECT_EQ(more[0], records[0]);
    EXPECT_EQ(more[3]["name"], "level_fail");
}

TEST_F(AnalyticsTest, EventsWaitInTheBufferUntilSent) {
    // The interval is set long so that the five frames below do not trigger a send by themselves.
    Settings().analytics.flushIntervalSeconds = 10.0f;
    Analytics::LogEvent("game_start", "{gameStartcount: 1}");
    Engine::StepFrames(5);
    EXPECT_EQ(Analytics::BufferedCount(), 1u);
    EXPECT_FALSE(std::filesystem::exists(File()));
    Analytics::SendBuffered();
    EXPECT_EQ(Analytics::BufferedCount(), 0u);
    EXPECT_EQ(Lines(File()).size(), 1u);
}

TEST_F(AnalyticsTest, AFullBufferOrTheIntervalSendsByItself) {
    Settings().analytics.maxBufferedEvents = 3;
    Settings().analytics.flushIntervalSeconds = 2.0f;
    Analytics::LogEvent("a");
    Analytics::LogEvent("b");
    EXPECT_EQ(Analytics::BufferedCount(), 2u);
    // The third event reaches the limit of 3 and is sent inside LogEvent, without an engine step.
    Analytics::LogEvent("c");
    EXPECT_EQ(Analytics::BufferedCount(), 0u);
    EXPECT_EQ(Lines(File()).size(), 3u);

    Analytics::LogEvent("d");
    // 1.9 s is just short of the 2 s interval; the next 0.2 s makes 2.1 s, and the single waiting
    // event goes out as the fourth line.
    Engine::StepSeconds(1.9f, 0.1f);
    EXPECT_EQ(Analytics::BufferedCount(), 1u);
    Engine::StepSeconds(0.2f, 0.1f);
    EXPECT_EQ(Analytics::BufferedCount(), 0u);
    EXPECT_EQ(Lines(File()).size(), 4u);
}

TEST_F(AnalyticsTest, ShutdownWritesWhatIsBuffered) {
    Analytics::LogEvent("level_complete", "{ Level: 3}");
    Engine::Shutdown();
    EXPECT_EQ(Lines(File()).size(), 1u);
    // The new run must start with an empty buffer, or the event already written would be sent a
    // second time.
    Engine::Initialize();
    EXPECT_EQ(Analytics::BufferedCount(), 0u);
}

TEST_F(AnalyticsTest, AnEventWithoutANameIsDropped) {
    LogCapture capture;
    Analytics::LogEvent("", "{}");
    EXPECT_EQ(Analytics::BufferedCount(), 0u);
    EXPECT_TRUE(capture.Contains("Analytics: an event without a name was dropped"));
}

TEST_F(AnalyticsTest, AFailedWriteKeepsTheEventsForTheNextSend) {
    // A folder in the file's place makes every write fail.
    std::filesystem::create_directory(File());
    Analytics::LogEvent("level_start", "{ Level: 2}");
    {
        LogCapture capture;
        EXPECT_FALSE(Analytics::SendBuffered());
        EXPECT_TRUE(capture.Contains("Analytics: could not write analytics.jsonl"));
    }
    // The failed send leaves its event in the buffer. Once the folder is gone the same event is
    // written, and the single line shows that it was not doubled.
    EXPECT_EQ(Analytics::BufferedCount(), 1u);
    std::filesystem::remove(File());
    EXPECT_TRUE(Analytics::SendBuffered());
    EXPECT_EQ(Lines(File()).size(), 1u);
}

TEST_F(AnalyticsTest, ALastLineCutShortByHandStaysOnItsOwnLine) {
    {
        // The inner block closes the stream, so the bytes are on disk before the analytics code
        // appends to the same file.
        std::ofstream out(File(), std::ios::binary);
        out << "{\"name\":\"old\"";
    }
    Analytics::LogEvent("new");
    Analytics::SendBuffered();
    const std::vector<std::string> lines = Lines(File());
    // The old text has no line end, so the append has to add one first. Otherwise the new record
    // would be glued to the fragment and neither could be parsed.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"name\":\"old\"");
    EXPECT_TRUE(JsonText::Parse(lines[1]).has_value());
}

TEST_F(AnalyticsTest, GameEventsAreWrittenInTheNextCallbackPhase) {
    GameEvents::GameStarted("2");
    GameEvents::GameFinished(true, 250, std::string("3"));
    // An absent level is still written, as a JSON null, so the key is there in each finished
    // record. The extra pairs go under "properties".
    GameEvents::GameFinished(false, 250, std::nullopt, {{"cause", "zombie"}});
    const std::filesystem::path file = Folder() / GameEvents::kFileName;
    EXPECT_FALSE(std::filesystem::exists(file));
    Engine::Step();
    EXPECT_EQ(GameEvents::PendingCount(), 0u);

    const std::vector<ordered_json> records = Records(file);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["event"], "game_started");
    EXPECT_EQ(records[0]["level"], "2");
    EXPECT_TRUE(records[0]["properties"].empty());
    EXPECT_EQ(records[1]["event"], "game_finished");
    EXPECT_EQ(records[1]["completed"], true);
    EXPECT_EQ(records[1]["score"], 250);
    EXPECT_EQ(records[1]["level"], "3");
    EXPECT_EQ(records[2]["completed"], false);
    EXPECT_TRUE(records[2]["level"].is_null());
    EXPECT_EQ(records[2]["properties"]["cause"], "zombie");
    EXPECT_EQ(records[2]["sessionId"], Analytics::SessionId());
}

TEST_F(AnalyticsTest, AppendingNeverRewritesWhatIsThereAndATornLineIsSkippedOnRead) {
    // Bytes that look like a UTF-16 mark, then a line torn by a crash.
    const std::string before = "\xFF\xFE{\"name\":\"odd\"}\n{\"name\":\"ok\"}\n{\"name\":\"to";
    {
        std::ofstream out(File(), std::ios::binary);
        out << before;
    }
    Analytics::LogEvent("new");
    ASSERT_TRUE(Analytics::SendBuffered());
    const std::string after = ReadFile(File());
    // The old bytes stay as they were, odd mark included; just one line end is put after the torn
    // line before the new record.
    ASSERT_TRUE(after.starts_with(before + "\n")) << after;

    const JsonLinesFile::Contents contents = JsonLinesFile(Analytics::kFileName).Read();
    ASSERT_EQ(contents.objects.size(), 2u);
    EXPECT_EQ(contents.objects[0]["name"], "ok");
    EXPECT_EQ(contents.objects[1]["name"], "new");
    ASSERT_EQ(contents.skipped.size(), 2u);
    EXPECT_TRUE(contents.skipped[0].starts_with("line 1: ")) << contents.skipped[0];
    EXPECT_TRUE(contents.skipped[1].starts_with("line 3: ")) << contents.skipped[1];
}

TEST_F(AnalyticsTest, TheLogIsRotatedAtItsSizeLimit) {
    const JsonLinesFile log(Analytics::kFileName);
    const std::vector<ordered_json> batch(200, ordered_json{{"name", std::string(500, 'x')}});
    // Each batch holds 200 records of over 500 bytes, so 60 batches write more than 6 MB, enough
    // to rotate the file several times.
    for (int i = 0; i < 60; ++i) ASSERT_EQ(log.Append(batch), "");
    for (const char* name :
         {"analytics.jsonl", "analytics.jsonl.1", "analytics.jsonl.2", "analytics.jsonl.3"}) {
        SCOPED_TRACE(name);
        // Must stop the test when the file is missing, because file_size would throw on it.
        ASSERT_TRUE(std::filesystem::exists(Folder() / name));
        EXPECT_LE(std::filesystem::file_size(Folder() / name), JsonLinesFile::kRotateAtBytes);
    }
    // At most three rotated files stay beside the live one, which bounds the disk space used.
    EXPECT_FALSE(std::filesystem::exists(Folder() / "analytics.jsonl.4"));
}

TEST_F(AnalyticsTest, EventsThatCannotBeWrittenAtShutdownAreReportedLost) {
    std::filesystem::create_directory(File());
    Analytics::LogEvent("level_start", "{ Level: 2}");
    Analytics::LogEvent("level_end", "{ Level: 2}");
    LogCapture capture;
    Engine::Shutdown();
    EXPECT_TRUE(
        capture.Contains("Analytics: could not write analytics.jsonl at shutdown, 2 event(s) are lost"));
    // The usual failure message promises another try, which would be untrue here: the buffer does
    // not outlive the shutdown.
    EXPECT_FALSE(capture.Contains("kept for the next send"));
    Engine::Initialize();
}

}  // namespace
}  // namespace engine
