/*
 * Checks that input scripts written as JSON text drive the engine the way live input does, and
 * that a recorded run plays back as a script. The whole-run tests go through Run, which builds a
 * small interface, starts a script, steps 60 frames and returns the lines InputTrace wrote, so
 * comparing two runs means comparing two lists of strings. Other tests call the parser directly to
 * look at expanded events, warnings and size caps, or give the player text and files it must
 * refuse. Traced runs need a freshly initialized engine, because the frame number is part of the
 * trace.
 */
#include <unistd.h>
#include <optional>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../core/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/TouchField.h"
#include "engine/io/SafeFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

namespace engine::testing {
namespace {

// Writes down, every frame, everything a game could read from the input module.
class InputTrace : public Behaviour {
public:
    // The vector is borrowed, so it has to stay alive for as long as frames are stepped with this
    // component: each Update appends one line to it.
    explicit InputTrace(std::vector<std::string>* out) : out_(out) {}
    // The frame number opens the line, so an event that arrives one frame late makes two traces
    // differ even if its values are right.
    void Update() override {
        std::ostringstream s;
        s << Time::FrameCount() << " touches " << Input::TouchCount();
        for (int i = 0; i < Input::TouchCount(); ++i) {
            const Touch t = Input::GetTouch(i);
            s << " [" << t.fingerId << " " << t.position << " " << t.deltaPosition << " "
              << static_cast<int>(t.phase) << "]";
        }
        // The two mouse buttons print as adjacent digits: "b01" means button 1 is held and button
        // 0 is not.
        s << " mouse " << Input::MousePosition() << " " << Input::MouseDelta() << " b"
          << Input::GetMouseButton(0) << Input::GetMouseButton(1) << " h " << Input::GetAxis("Horizontal")
          << " mx " << Input::GetAxis("Mouse X") << " wheel " << Input::GetAxis("Mouse ScrollWheel")
          << " jump " << Input::GetButtonDown("Jump") << " text '" << Input::InputString() << "'";
        // This part must stay at the end of the line. The by-hand comparison cuts the line at "
        // field" to compare a run that has a touch field with one that has none.
        if (field) s << " field " << field->touchDist;
        out_->push_back(s.str());
    }
    // Optional: while it is null the trace leaves out the touch field part.
    TouchField* field = nullptr;

private:
    std::vector<std::string>* out_;
};

const char* const kScript = R"({"events": [
    {"t": 0.0, "type": "mouse_move", "x": 400, "y": 300},
    {"t": 0.05, "type": "drag", "finger": 0, "from": [100, 100], "to": [220, 160], "duration": 0.2},
    {"t": 0.1, "type": "key", "key": "D", "duration": 0.3},
    {"t": 0.12, "type": "mouse_move", "dx": 15, "dy": -4},
    {"t": 0.2, "type": "tap", "finger": 1, "x": 750, "y": 50},
    {"t": 0.3, "type": "wheel", "notches": -1},
    {"t": 0.35, "type": "key", "key": "Space"},
    {"t": 0.4, "type": "text", "text": "12"},
    {"frame": 40, "type": "click", "button": "right", "x": 10, "y": 10}
]})";

class InputScriptTest : public EngineTest {
protected:
    // The script coordinates assume this size; the tap at x 750 would miss the button on a screen
    // of another width.
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(800, 600);
    }
    // One run of the script on the game's look screen; returns the trace.
    std::vector<std::string> Run(const std::string& script, int* clicks = nullptr,
                                 const std::filesystem::path& record = {}) {
        // Starting the engine anew drops the objects of an earlier run and restarts the frame
        // count. Without it a second run in the same test could not give an equal trace.
        Engine::Initialize();
        Screen::SetSize(800, 600);
        std::vector<std::string> trace;
        Canvas* canvas = UiFactory::CreateCanvas("HUD");
        Image* area = UiFactory::CreateImage("TouchField", &canvas->GetTransform(), Color(1, 1, 1, 0));
        // Stretched over its parent, the invisible image lets the touch field receive drags that
        // start anywhere not covered by the button.
        RectTransform::Of(area->GetGameObject())->Stretch();
        auto* field = area->GetGameObject().AddComponent<TouchField>();
        Button* button = UiFactory::CreateButton("Fire", &canvas->GetTransform(), "Fire", {100, 100});
        RectTransform* rt = RectTransform::Of(button->GetGameObject());
        // Anchor and pivot both sit in the corner at x = 1, y = 0, so the 100 x 100 button covers
        // x 700 to 800 and y 0 to 100 on the 800 x 600 screen. The scripted tap at (750, 50) lands
        // in its middle, and the drag, which ends at (220, 160), stays clear of it.
        rt->SetAnchors({1, 0}, {1, 0});
        rt->SetPivot({1, 0});
        // The listener keeps the pointer, so the caller's counter must outlive the stepping below.
        if (clicks) button->onClick.AddListener([clicks] { ++*clicks; });
        GameObject::Create("Trace")->AddComponent<InputTrace>(&trace)->field = field;
        EXPECT_TRUE(InputScriptPlayer::PlayText(script, "test"));
        std::string error;
        // Recording has to begin before the first frame is stepped, or the events of the earliest
        // frames would be missing from the file.
        if (!record.empty()) {
            EXPECT_TRUE(InputRecorder::Start(record, error)) << error;
        }
        // One second at 60 frames per second, which gives 60 trace lines.
        Engine::StepFrames(60);
        if (!record.empty()) {
            // The recording is closed here so that the caller can read the file as soon as Run
            // returns.
            EXPECT_TRUE(InputRecorder::Stop());
        }
        return trace;
    }
};

TEST_F(InputScriptTest, AScriptReplaysIdenticallyTwice) {
    int clicks = 0;
    const auto first = Run(kScript, &clicks);
    // No counter is passed this time, so the click checked below comes from the first run alone.
    const auto second = Run(kScript);
    ASSERT_EQ(first.size(), 60u);
    EXPECT_EQ(first, second);
    EXPECT_EQ(clicks, 1);  // the tap on the fire button
    EXPECT_FALSE(InputScriptPlayer::IsPlaying());
}

TEST_F(InputScriptTest, ARecordingReplaysTheRunItRecordedEvenWithATornLastLine) {
    // The process id keeps test processes that run at the same time from writing to the same file.
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("deadstop-recording-" + std::to_string(::getpid()) + ".jsonl");
    int clicks = 0;
    // The counter is left out here as well; the one click expected further down must therefore
    // come from the replay.
    const auto recorded = Run(kScript, nullptr, file);
    std::optional<std::string> text = SafeFile::ReadText(file);
    ASSERT_TRUE(text);
    // The drag starts at 0.05 seconds, and 0.05 * 60 = 3, so its touch goes down in frame 3. The
    // recording stores frame indexes rather than seconds, which leaves no rounding to do on
    // replay.
    EXPECT_NE(text->find(R"({"frame":3,"type":"touch_down","finger":0,"x":100.0,"y":100.0})"),
              std::string::npos)
        << *text;
    EXPECT_EQ(Run(*text, &clicks), recorded);
    EXPECT_EQ(clicks, 1);

    // A recording cut off in the middle of a line (the program died) plays what it holds.
    LogCapture log;
    EXPECT_EQ(Run(*text + R"({"frame":59,"type":"key_d)"), recorded);
    EXPECT_EQ(
        log.Count("line " + std::to_string(std::count(text->begin(), text->end(), '\n') + 1) + " skipped"),
        1);
    std::filesystem::remove(file);
}

// Round trip: an event is written as one line for frame 7, parsed again and compared field by
// field. It needs no running engine, hence no fixture.
TEST(InputRecorderTest, EveryEventBecomesALineTheScriptReaderTurnsBackIntoIt) {
    // The fractions 10.5 and 20.25 are exact in binary floating point, so positions can be
    // compared with plain equality after the trip through text.
    const InputEvent events[] = {InputEvent::TouchDown(2, {10.5f, 20.25f}),
                                 InputEvent::TouchUp(2),
                                 InputEvent::MouseMove({3, 4}),
                                 InputEvent::MouseMotion({5, 6}, {1, -2}),
                                 InputEvent::MouseRelative({7, 8}),
                                 InputEvent::MouseButton(true, 1),
                                 InputEvent::Key(false, KeyCode::Escape),
                                 InputEvent::Key(true, KeyCode::F12),
                                 InputEvent::Key(true, KeyCode::Alpha1),
                                 InputEvent::Wheel(-1.0f),
                                 InputEvent::TextInput("zo")};
    for (const InputEvent& e : events) {
        const std::string line = InputRecorder::Line(e, 7);
        std::vector<ScriptedInput> read;
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_TRUE(InputScript::Parse(line, read, error, warnings)) << line << ": " << error;
        ASSERT_EQ(read.size(), 1u) << line;
        const InputEvent& back = read[0].event;
        // The line must come back timed by frame, not by seconds, or a replay could shift the
        // event to another frame.
        EXPECT_TRUE(read[0].byFrame && read[0].frame == 7) << line;
        EXPECT_EQ(back.type, e.type) << line;
        EXPECT_EQ(back.fingerId, e.fingerId) << line;
        EXPECT_EQ(back.hasPosition, e.hasPosition) << line;
        // The flag is compared in any case, but the value only where the event carries one. The
        // same goes for the delta below.
        if (e.hasPosition) {
            EXPECT_EQ(back.position, e.position) << line;
        }
        EXPECT_EQ(back.hasDelta, e.hasDelta) << line;
        if (e.hasDelta) {
            EXPECT_EQ(back.delta, e.delta) << line;
        }
        EXPECT_EQ(back.button, e.button) << line;
        EXPECT_EQ(back.key, e.key) << line;
        EXPECT_EQ(back.wheel, e.wheel) << line;
        EXPECT_EQ(back.TextView(), e.TextView()) << line;
    }
    EXPECT_EQ(InputRecorder::Line(InputEvent::Key(true, KeyCode::None), 0), "");  // a key a script can't name
}

// The hand-pushed events go in just before the Step of the frame they belong to, since queued
// input is applied when that frame starts. The script names no finger, and the match with finger 0
// shows that this is the default.
TEST_F(InputScriptTest, ScriptedInputEqualsTheSameInputPushedByHand) {
    const auto scripted = Run(R"([{"frame": 2, "type": "touch_down", "x": 10, "y": 10},
                                  {"t": 0.05, "type": "touch_move", "x": 30, "y": 10},
                                  {"frame": 4, "type": "touch_up"}])");
    // Restarts the frame count so that the live lines carry the same numbers as the scripted ones.
    Engine::Initialize();
    std::vector<std::string> live;
    GameObject::Create("Trace")->AddComponent<InputTrace>(&live);
    for (int frame = 0; frame < 60; ++frame) {
        // At 60 frames per second "t": 0.05 falls in frame index 3.
        if (frame == 2) Input::Push(InputEvent::TouchDown(0, {10, 10}));
        if (frame == 3) Input::Push(InputEvent::TouchMove(0, {30, 10}));
        if (frame == 4) Input::Push(InputEvent::TouchUp(0));
        Engine::Step();
    }
    // The scripted run had interface objects too; the input state is the same.
    ASSERT_EQ(scripted.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(scripted[i].substr(0, scripted[i].find(" field")), live[i]) << "frame " << i;
}

// The drag covers (40, 20) in 4 frames, so move k lands at (10k, 5k) in frame k: (10, 5) in frame
// 1 and (40, 20) in frame 4. With the press and the release that makes 6 events, and the release
// shares frame 4 with the last move.
TEST_F(InputScriptTest, DragExpandsToOneMovePerFrame) {
    std::vector<ScriptedInput> events;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(
        InputScript::Parse(R"([{"frame": 0, "type": "drag", "from": [0, 0], "to": [40, 20], "frames": 4}])",
                           events, error, warnings));
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].event.type, InputEventType::TouchDown);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(events[static_cast<size_t>(k)].frame, k);
        EXPECT_EQ(events[static_cast<size_t>(k)].event.position, Vector2(10.0f * k, 5.0f * k));
    }
    EXPECT_EQ(events[5].event.type, InputEventType::TouchUp);
    EXPECT_EQ(events[5].frame, 4);
}

// The entry is pasted unquoted into a JSON list, so it has to be valid JSON by itself; the reason
// must match the warning text after its "event 0 skipped: " prefix exactly.
struct BadEntryCase {
    const char* entry;
    const char* why;
};

// A bad entry costs only itself: parsing still succeeds, gives one warning and keeps what follows.
TEST_F(InputScriptTest, UnreadableEntriesAreSkippedWithAWarning) {
    const BadEntryCase cases[] = {
        {R"({"t": 0, "type": "teleport"})", "unknown type \"teleport\""},
        {R"({"type": "tap", "x": 1, "y": 1})", "no \"t\" or \"frame\""},
        {R"({"t": -1, "type": "wheel"})", "\"t\" must be a number >= 0"},
        {R"({"frame": 1.5, "type": "wheel"})", "\"frame\" must be a whole number >= 0"},
        {R"({"t": 0, "type": "key", "key": "Hyper"})", "\"key\" must name a key"},
        {R"({"t": 0, "type": "touch_down", "x": 1})", "\"x\" and \"y\" must be numbers"},
        {R"({"t": 0, "type": "drag", "from": [1], "to": [2, 2]})", "needs \"from\" and \"to\" as [x, y]"},
        {R"({"t": 0, "type": "mouse_down", "button": "thumb"})", "bad \"button\""},
        {R"({"t": 0, "type": "tap", "x": 1, "y": 1, "duration": -2})", "bad \"duration\" or \"frames\""},
        {R"(42)", "not an object"},
        // Expansions are capped: a few bytes must not turn into gigabytes of moves.
        {R"({"frame": 0, "type": "drag", "from": [0, 0], "to": [9, 9], "frames": 30000000})",
         "its \"duration\" or \"frames\" would make more than 100000 moves; give fewer \"steps\""},
        {R"({"t": 0, "type": "drag", "from": [0, 0], "to": [9, 9], "duration": 1e300})",
         "its \"duration\" or \"frames\" would make more than 100000 moves; give fewer \"steps\""},
        {R"({"t": 0, "type": "mouse_drag", "from": [0, 0], "to": [9, 9], "steps": 100001})",
         "\"steps\" must be a whole number from 1 to 100000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        std::vector<ScriptedInput> events;
        std::string error;
        std::vector<std::string> warnings;
        // The good wheel entry comes second, which proves that reading goes on after the bad one.
        // Entries count from 0, so the bad one is event 0.
        const std::string text = std::string("[") + c.entry + R"(, {"t": 1, "type": "wheel"}])";
        ASSERT_TRUE(InputScript::Parse(text, events, error, warnings));
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], std::string("event 0 skipped: ") + c.why);
        ASSERT_EQ(events.size(), 1u);  // the good entry stays
        EXPECT_EQ(events[0].event.type, InputEventType::Wheel);
    }
}

// The cap applies to the moves a drag produces, not to how long it lasts: 30000000 frames are fine
// when "steps" asks for 3 moves.
TEST_F(InputScriptTest, ALongDragWithFewStepsIsKeptAndTheWholeScriptIsCapped) {
    std::vector<ScriptedInput> events;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(InputScript::Parse(R"([{"frame": 0, "type": "drag", "from": [0, 0], "to": [9, 9],
                                        "frames": 30000000, "steps": 3}])",
                                   events, error, warnings));
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(events.size(), 5u);  // down, three moves, up

    // Each drag uses the largest allowed step count and expands to 100002 events with its press
    // and release. Nine of them make 900018, and a tenth would reach 1000020, over the limit of
    // 1000000. Events 9, 10 and 11 are therefore skipped, which gives the three warnings below.
    std::string many = "[";
    for (int i = 0; i < 12; ++i)
        many += R"({"t": 0, "type": "drag", "from": [0, 0], "to": [9, 9], "steps": 100000},)";
    many += R"({"t": 0, "type": "wheel"}])";
    ASSERT_TRUE(InputScript::Parse(many, events, error, warnings));
    EXPECT_LE(events.size(), InputScript::kMaxEvents);
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_EQ(warnings[0], "event 9 skipped: the script would hold more than 1000000 input events");
}

// A device such as /dev/zero never reaches an end, so the loader has to refuse it by file type
// instead of trying to read it whole.
TEST_F(InputScriptTest, OnlyARegularFileIsRead) {
    std::vector<ScriptedInput> events;
    std::string error;
    std::vector<std::string> warnings;
    EXPECT_FALSE(InputScript::Load("/dev/zero", events, error, warnings));
    EXPECT_EQ(error, "could not read /dev/zero: it is a character device, not a regular file");
}

// Three ways to fail: text that is not JSON, JSON without an event list, and a path that does not
// exist. Each must return false, and the player must be left idle.
TEST_F(InputScriptTest, AFileThatIsNotAScriptPlaysNothing) {
    LogCapture capture;
    EXPECT_FALSE(InputScriptPlayer::PlayText("{ not json", "broken.json"));
    EXPECT_FALSE(InputScriptPlayer::PlayText(R"({"moves": []})", "wrong.json"));
    EXPECT_TRUE(capture.Contains("Input script wrong.json can't be played: no \"events\" list"));
    EXPECT_FALSE(InputScriptPlayer::Play("/nonexistent/input.json"));
    EXPECT_TRUE(capture.Contains("Input script /nonexistent/input.json can't be played"));
    EXPECT_FALSE(InputScriptPlayer::IsPlaying());
}

TEST_F(InputScriptTest, PlaysAScriptFile) {
    const auto dir = std::filesystem::temp_directory_path() / "deadstop_input_script_test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "keys.json";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Play opens the file.
    std::ofstream(file) << R"([{"t": 0, "type": "key_down", "key": "LeftShift"}])";
    ASSERT_TRUE(InputScriptPlayer::Play(file));
    Engine::Step();
    // The script has no matching key_up, so the key is still held after the single step that
    // applied it.
    EXPECT_TRUE(Input::GetButton("Run"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine::testing
