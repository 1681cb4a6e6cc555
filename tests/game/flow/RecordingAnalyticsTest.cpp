/*
 * Checks that a recorder keeps its events in memory, appends them to analytics.log as JSON lines,
 * and serves as the game's fallback client. The tests compare two views of one call: Events(),
 * which belongs to one recorder object, and the log file's text, which outlives it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "FlowTest.h"
#include "game/flow/GameAnalytics.h"
#include "game/flow/RecordingAnalytics.h"

namespace flowtest {
namespace {

using ::testing::ElementsAre;

class RecordingAnalyticsTest : public FlowTest {};

TEST_F(RecordingAnalyticsTest, KeepsEachEventAndAppendsItAsOneJsonLine) {
    analytics.LogEvent("game_start", "{gameStartcount: 1}");
    analytics.LogEvent("level_start", "{ Level: 2}");
    EXPECT_THAT(analytics.Events(),
                ElementsAre(RecordingAnalytics::Event{"game_start", "{gameStartcount: 1}"},
                            RecordingAnalytics::Event{"level_start", "{ Level: 2}"}));
    // A second recorder on the same folder acts as a later run: its own list starts empty, so it
    // holds one event while the file grows to three lines.
    RecordingAnalytics nextRun(folder.Path());
    // The quotes and the line feed must be written escaped, or this one event would break its JSON
    // string and spill onto a second line.
    nextRun.LogEvent("say \"hi\"", "a\nb");
    EXPECT_EQ(nextRun.Events().size(), 1u);
    EXPECT_EQ(Read("analytics.log"),
              "{\"event\":\"game_start\",\"parameters\":\"{gameStartcount: 1}\"}\n"
              "{\"event\":\"level_start\",\"parameters\":\"{ Level: 2}\"}\n"
              "{\"event\":\"say \\\"hi\\\"\",\"parameters\":\"a\\nb\"}\n");
}

TEST_F(RecordingAnalyticsTest, WithoutAFolderItWritesIntoTheDataFolder) {
    RecordingAnalytics recorder;
    EXPECT_EQ(recorder.LogPath(), File("analytics.log"));
    Write("analytics.log", "{\"event\":\"old\",\"parameters\":\"\"}");  // a last line without its line feed
    // The recorder has to end the unfinished line before appending, otherwise two objects would
    // share one line.
    recorder.LogEvent("game_start", "{gameStartcount: 2}");
    EXPECT_EQ(Read("analytics.log"),
              "{\"event\":\"old\",\"parameters\":\"\"}\n{\"event\":\"game_start\",\"parameters\":\"{"
              "gameStartcount: 2}\"}\n");
}

TEST_F(RecordingAnalyticsTest, ALogThatCannotBeWrittenIsReportedAndTheEventKept) {
    RecordingAnalytics recorder(folder / "missing");
    recorder.LogEvent("game_start", "{gameStartcount: 1}");
    EXPECT_EQ(recorder.Events().size(), 1u);
    EXPECT_EQ(log.Count("Could not record the analytics event game_start"), 1);
}

TEST_F(RecordingAnalyticsTest, TheGameUsesTheInstalledClientAndFallsBackToTheRecorder) {
    EXPECT_EQ(&GameAnalytics::Client(), &analytics);
    // A null client selects the built-in recorder, so Client() still returns a usable reference.
    GameAnalytics::SetClient(nullptr);
    EXPECT_EQ(&GameAnalytics::Client(), &GameAnalytics::Recorder());
}

}  // namespace
}  // namespace flowtest
