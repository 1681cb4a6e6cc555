/*
 * Turns JSON text into a flat, sorted list of timed input events. Load reads the file and hands
 * its text to Parse, which settles on one list of entries, whether the text is an array, an object
 * with "events" or one entry per line. An EntryReader then expands each entry into one or more
 * ScriptedInput items at the end of the shared output vector. Parse drops entries that fail or
 * overflow the limit, with a warning, and finally sorts the rest into the order InputScriptPlayer
 * depends on.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/io/JsonText.h"
#include "engine/io/SafeFile.h"

namespace engine {
namespace {

// Sets how many moves a drag timed in seconds gets when it has no "steps": 0.25 s divided by this
// gives 15.
constexpr double kFrameTime = 1.0 / 60.0;

// Reads one entry; false with `why` set when it cannot be played.
class EntryReader {
public:
    // Keeps references to both arguments, so the entry and the vector must outlive the reader.
    // Parse builds one reader per entry and calls Read once.
    EntryReader(const ordered_json& e, std::vector<ScriptedInput>& out) : e_(e), out_(out) {}

    // Settles the unit and start time first, because Length and Add depend on byFrame_ and start_.
    // The handlers check their fields before the first Add, so an entry that is refused here has
    // added no events.
    bool Read(std::string& why) {
        if (!e_.is_object()) return Fail(why, "not an object");
        const auto type = e_.find("type");
        if (type == e_.end() || !type->is_string()) return Fail(why, "no \"type\"");
        // "frame" wins when an entry has both; "t" is then ignored.
        if (e_.contains("frame")) {
            int64_t f = 0;
            if (!Integer("frame", f) || f < 0) return Fail(why, "\"frame\" must be a whole number >= 0");
            byFrame_ = true;
            start_ = static_cast<double>(f);
        } else if (e_.contains("t")) {
            if (!Number("t", start_) || start_ < 0.0) return Fail(why, "\"t\" must be a number >= 0");
        } else {
            return Fail(why, "no \"t\" or \"frame\"");
        }
        const std::string kind = type->get<std::string>();
        if (kind == "touch_down" || kind == "touch_move" || kind == "touch_up") return Touch(kind, why);
        if (kind == "tap") return Tap(why);
        if (kind == "drag") return Drag(false, why);
        if (kind == "mouse_drag") return Drag(true, why);
        if (kind == "mouse_move") return MouseMove(why);
        if (kind == "mouse_down" || kind == "mouse_up") return MouseButton(kind == "mouse_down", why);
        if (kind == "click") return Click(why);
        if (kind == "key_down" || kind == "key_up" || kind == "key") return Key(kind, why);
        if (kind == "wheel") {
            double n = 1.0;
            if (e_.contains("notches") && !Number("notches", n))
                return Fail(why, "\"notches\" must be a number");
            Add(0.0, InputEvent::Wheel(static_cast<float>(n)));
            return true;
        }
        if (kind == "text") {
            const auto t = e_.find("text");
            if (t == e_.end() || !t->is_string()) return Fail(why, "\"text\" must be text");
            const std::string s = t->get<std::string>();
            // Long text goes in pieces; each event holds up to 15 bytes.
            for (size_t i = 0; i < s.size();) {
                InputEvent piece = InputEvent::TextInput(std::string_view(s).substr(i));
                // The event itself tells how much of the text it took, and the next piece starts
                // there: if the first takes 15 bytes, the second begins at i = 15. The pieces
                // share one start time and stay in order because Parse sorts stably.
                const size_t n = piece.TextView().size();
                // A piece that took nothing would leave i unchanged and loop forever.
                if (n == 0) break;
                Add(0.0, piece);
                i += n;
            }
            return true;
        }
        return Fail(why, "unknown type \"" + kind + "\"");
    }

private:
    static bool Fail(std::string& why, std::string text) {
        why = std::move(text);
        return false;
    }
    // Returns false for a missing key too, leaving v alone, so a caller with a default has to test
    // contains before calling.
    bool Number(const char* key, double& v) const {
        const auto it = e_.find(key);
        if (it == e_.end() || !it->is_number()) return false;
        v = it->get<double>();
        return std::isfinite(v);
    }
    // Takes whole numbers written as such: 3 passes, while 3.0 is parsed as a floating-point value
    // and fails.
    bool Integer(const char* key, int64_t& v) const {
        const auto it = e_.find(key);
        if (it == e_.end() || !it->is_number_integer()) return false;
        v = it->get<int64_t>();
        return true;
    }
    bool Point(const char* key, Vector2& p) const {
        const auto it = e_.find(key);
        if (it == e_.end() || !it->is_array() || it->size() != 2 || !(*it)[0].is_number() ||
            !(*it)[1].is_number())
            return false;
        p = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        // Checked after narrowing to float, so a coordinate too large for a float is refused as
        // well.
        return std::isfinite(p.x) && std::isfinite(p.y);
    }
    // "x" and "y"; `present` false when neither is given.
    bool XY(Vector2& p, bool& present) const {
        // Gives three outcomes: both numbers read, neither given (true with `present` false), or
        // an error. One coordinate without the other is an error, because Number fails on the
        // missing key.
        present = e_.contains("x") || e_.contains("y");
        if (!present) return true;
        double x = 0, y = 0;
        if (!Number("x", x) || !Number("y", y)) return false;
        p = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    }
    // Never fails the entry: a missing or non-integer finger becomes 0. The clamp runs before the
    // cast so the value fits an int; -3 becomes 0.
    int Finger() const {
        int64_t f = 0;
        return Integer("finger", f) ? static_cast<int>(std::clamp<int64_t>(f, 0, 1 << 20)) : 0;
    }
    // A missing "button" means 0, the left one. The words are matched exactly, in lower case; a
    // value that is neither a whole number nor text fails.
    bool Button(int& b) const {
        const auto it = e_.find("button");
        if (it == e_.end()) {
            b = 0;
            return true;
        }
        if (it->is_number_integer()) {
            b = static_cast<int>(it->get<int64_t>());
            return b >= 0 && b <= 6;
        }
        if (it->is_string()) {
            const std::string s = it->get<std::string>();
            if (s == "left")
                b = 0;
            else if (s == "right")
                b = 1;
            else if (s == "middle")
                b = 2;
            else
                return false;
            return true;
        }
        return false;
    }
    // The entry's length in its own unit (seconds or frames).
    bool Length(double defaultSeconds, int64_t defaultFrames, double& length) const {
        if (byFrame_) {
            int64_t f = defaultFrames;
            if (e_.contains("frames") && (!Integer("frames", f) || f < 0)) return false;
            length = static_cast<double>(f);
        } else {
            length = defaultSeconds;
            if (e_.contains("duration") && (!Number("duration", length) || length < 0.0)) return false;
        }
        return true;
    }
    // `offset` is in the entry's own unit. Frame offsets may be fractional and are rounded to the
    // nearest frame, halves upward: 15 frames in 4 steps from frame 0 give 3.75, 7.5, 11.25 and
    // 15, which land on frames 4, 8, 11 and 15.
    void Add(double offset, const InputEvent& ev) {
        ScriptedInput s;
        s.byFrame = byFrame_;
        if (byFrame_)
            s.frame = static_cast<int64_t>(std::llround(start_ + offset));
        else
            s.time = start_ + offset;
        s.event = ev;
        out_.push_back(s);
    }

    bool Touch(const std::string& kind, std::string& why) {
        Vector2 p;
        bool present = false;
        if (!XY(p, present)) return Fail(why, "\"x\" and \"y\" must be numbers");
        const int finger = Finger();
        if (kind == "touch_up") {
            // Without a position the finger is lifted where it last was; InputSystem::Apply fills
            // that in.
            Add(0.0, present ? InputEvent::TouchUp(finger, p) : InputEvent::TouchUp(finger));
            return true;
        }
        if (!present) return Fail(why, "needs \"x\" and \"y\"");
        Add(0.0, kind == "touch_down" ? InputEvent::TouchDown(finger, p) : InputEvent::TouchMove(finger, p));
        return true;
    }
    bool Tap(std::string& why) {
        Vector2 p;
        bool present = false;
        if (!XY(p, present) || !present) return Fail(why, "needs \"x\" and \"y\"");
        double length = 0;
        // A length of 0 is allowed: down and up then share one time, and the stable sort in Parse
        // keeps the down first.
        if (!Length(0.05, 1, length)) return Fail(why, "bad \"duration\" or \"frames\"");
        const int finger = Finger();
        Add(0.0, InputEvent::TouchDown(finger, p));
        Add(length, InputEvent::TouchUp(finger, p));
        return true;
    }
    // Serves both touch and mouse drags: press at "from", `steps` moves spread evenly over the
    // length, release at the end. All fields are checked before the first Add, so a refused drag
    // leaves nothing half pressed.
    bool Drag(bool mouse, std::string& why) {
        Vector2 from, to;
        if (!Point("from", from) || !Point("to", to)) return Fail(why, "needs \"from\" and \"to\" as [x, y]");
        double length = 0;
        if (!Length(0.25, 15, length)) return Fail(why, "bad \"duration\" or \"frames\"");
        int64_t steps = 0;
        if (e_.contains("steps")) {
            if (!Integer("steps", steps) || steps < 1 || steps > InputScript::kMaxEventsPerEntry)
                return Fail(why, "\"steps\" must be a whole number from 1 to " +
                                     std::to_string(InputScript::kMaxEventsPerEntry));
        } else {
            // One move per frame: a long drag is refused rather than expanded into millions of moves.
            const double frames = byFrame_ ? length : std::round(length / kFrameTime);
            // Compared as a double before the cast below, since a huge duration might not fit an
            // int64_t.
            if (frames > static_cast<double>(InputScript::kMaxEventsPerEntry))
                return Fail(why, "its \"duration\" or \"frames\" would make more than " +
                                     std::to_string(InputScript::kMaxEventsPerEntry) +
                                     " moves; give fewer \"steps\"");
            // A drag of zero length still gets one move, which also keeps the divisions by `steps`
            // below valid.
            steps = std::max<int64_t>(static_cast<int64_t>(frames), 1);
        }
        int button = 0;
        if (mouse && !Button(button)) return Fail(why, "bad \"button\"");
        const int finger = Finger();
        if (mouse) {
            // The button event is built without a position, so the pointer has to be moved to
            // "from" before the press.
            Add(0.0, InputEvent::MouseMove(from));
            Add(0.0, InputEvent::MouseButton(true, button));
        } else {
            Add(0.0, InputEvent::TouchDown(finger, from));
        }
        // Starts at 1 because the press already happened at "from"; at k == steps the fraction is
        // 1, which brings the pointer to "to". With 15 steps, k = 3 is a fifth of the way in both
        // place and time.
        for (int64_t k = 1; k <= steps; ++k) {
            const float f = static_cast<float>(k) / static_cast<float>(steps);
            const Vector2 p = Vector2::LerpUnclamped(from, to, f);
            const double at = length * static_cast<double>(k) / static_cast<double>(steps);
            Add(at, mouse ? InputEvent::MouseMove(p) : InputEvent::TouchMove(finger, p));
        }
        Add(length, mouse ? InputEvent::MouseButton(false, button) : InputEvent::TouchUp(finger, to));
        return true;
    }
    bool MouseMove(std::string& why) {
        Vector2 p;
        bool present = false;
        if (!XY(p, present)) return Fail(why, "\"x\" and \"y\" must be numbers");
        double dx = 0, dy = 0;
        if ((e_.contains("dx") && !Number("dx", dx)) || (e_.contains("dy") && !Number("dy", dy)))
            return Fail(why, "\"dx\" and \"dy\" must be numbers");
        // Goes by presence, not value: a position with "dx": 0 still counts as reported motion, so
        // the mouse axes get 0 instead of the distance between positions.
        const bool motion = e_.contains("dx") || e_.contains("dy");
        const Vector2 d{static_cast<float>(dx), static_cast<float>(dy)};
        // A position with motion is a move whose motion the platform reported (a locked cursor).
        if (present) {
            Add(0.0, motion ? InputEvent::MouseMotion(p, d) : InputEvent::MouseMove(p));
            return true;
        }
        if (!motion) return Fail(why, "needs \"x\"/\"y\" or \"dx\"/\"dy\"");
        Add(0.0, InputEvent::MouseRelative(d));
        return true;
    }
    bool MouseButton(bool down, std::string& why) {
        int button = 0;
        if (!Button(button)) return Fail(why, "bad \"button\"");
        Vector2 p;
        bool present = false;
        if (!XY(p, present)) return Fail(why, "\"x\" and \"y\" must be numbers");
        // The position becomes a separate move at the same time, added first so that the button
        // acts at the new place.
        if (present) Add(0.0, InputEvent::MouseMove(p));
        Add(0.0, InputEvent::MouseButton(down, button));
        return true;
    }
    // Without a position the click happens wherever the pointer is at that time. The length is
    // checked before the first Add, so there is no press without its release.
    bool Click(std::string& why) {
        int button = 0;
        if (!Button(button)) return Fail(why, "bad \"button\"");
        Vector2 p;
        bool present = false;
        if (!XY(p, present)) return Fail(why, "\"x\" and \"y\" must be numbers");
        double length = 0;
        if (!Length(0.05, 1, length)) return Fail(why, "bad \"duration\" or \"frames\"");
        if (present) Add(0.0, InputEvent::MouseMove(p));
        Add(0.0, InputEvent::MouseButton(true, button));
        Add(length, InputEvent::MouseButton(false, button));
        return true;
    }
    // "key" makes a press and a release; the other two kinds make one event. A name that parses to
    // KeyCode::None is refused like an unknown one.
    bool Key(const std::string& kind, std::string& why) {
        const auto k = e_.find("key");
        KeyCode key{};
        if (k == e_.end() || !k->is_string() || !ParseKeyCode(k->get<std::string>(), key) ||
            key == KeyCode::None)
            return Fail(why, "\"key\" must name a key");
        if (kind == "key") {
            double length = 0;
            if (!Length(0.05, 1, length)) return Fail(why, "bad \"duration\" or \"frames\"");
            Add(0.0, InputEvent::Key(true, key));
            Add(length, InputEvent::Key(false, key));
        } else {
            Add(0.0, InputEvent::Key(kind == "key_down", key));
        }
        return true;
    }

    const ordered_json& e_;
    std::vector<ScriptedInput>& out_;
    // The unit of start_: frames when true, seconds when false. Read sets both before a handler
    // runs.
    bool byFrame_ = false;
    double start_ = 0.0;
};

}  // namespace

namespace {

// A recording: one entry per line. A line that is not an entry (one cut short when the recording program
// ended abruptly) is skipped with a warning. Nothing when no line reads as an object.
std::optional<ordered_json> ReadLines(std::string_view text, std::vector<std::string>& warnings) {
    ordered_json list = ordered_json::array();
    size_t line = 0;
    // Held back until it is known that some line reads as an object; see the end of the function.
    std::vector<std::string> skipped;
    // The counter advances in the loop header, so blank lines that are skipped by `continue` still
    // count and warnings give the true line number, starting at 1.
    for (size_t start = 0; start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline. `start` then moves past the end of the text, which
        // ends the loop.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view row = text.substr(start, end - start);
        start = end + 1;
        // Blank lines pass without a warning; "\r" is in the set so that files with CRLF line ends
        // work too.
        if (row.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        std::string error;
        std::optional<ordered_json> entry = JsonText::Parse(row, &error);
        if (entry && entry->is_object())
            list.push_back(std::move(*entry));
        else
            skipped.push_back("line " + std::to_string(line + 1) +
                              " skipped: " + (entry ? std::string("not an object") : error));
    }
    // With no usable line the text isn't a recording, so the collected messages are dropped and
    // the caller reports one error instead of a warning per line.
    if (list.empty()) return std::nullopt;
    warnings.insert(warnings.end(), skipped.begin(), skipped.end());
    return list;
}

}  // namespace

// Replaces `events` but appends to `warnings`. When it returns false, `events` is empty, because
// both error exits come before the first entry is read.
bool InputScript::Parse(std::string_view json, std::vector<ScriptedInput>& events, std::string& error,
                        std::vector<std::string>& warnings) {
    events.clear();
    std::string parseError;
    std::optional<ordered_json> doc = JsonText::Parse(json, &parseError);
    // One entry per line (what --record-input writes) is not one JSON document, or is a lone entry.
    if (!doc || (doc->is_object() && !doc->contains("events") && doc->contains("type"))) {
        if (std::optional<ordered_json> lines = ReadLines(json, warnings))
            doc = std::move(lines);
        else if (!doc) {
            // Neither form could be read, so the error from parsing the text as a whole is the one
            // reported.
            error = parseError;
            return false;
        }
    }
    // Points into `doc`, so `doc` must not be reassigned from here on.
    const ordered_json* list = &*doc;
    if (doc->is_object()) {
        const auto it = doc->find("events");
        if (it == doc->end()) {
            error = "no \"events\" list";
            return false;
        }
        list = &*it;
    }
    if (!list->is_array()) {
        error = "expected a list of input events";
        return false;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        std::string why;
        const size_t before = events.size();
        bool read = EntryReader((*list)[i], events).Read(why);
        // Checked after expansion, and the whole entry goes, never part of it. With 999,990 events
        // held, a touch drag of 15 moves adds 17 and reaches 1,000,007, so the list is cut back to
        // 999,990; a smaller entry later on can still fit.
        if (read && events.size() > kMaxEvents) {
            read = false;
            why = "the script would hold more than " + std::to_string(kMaxEvents) + " input events";
        }
        if (!read) {
            events.resize(before);
            // Counts entries from 0, unlike the line numbers in ReadLines, and lines skipped there
            // are not counted.
            warnings.push_back("event " + std::to_string(i) + " skipped: " + why);
        }
    }
    // Playing order: by time (frames and seconds kept apart), equal times in file order.
    std::stable_sort(events.begin(), events.end(), [](const ScriptedInput& a, const ScriptedInput& b) {
        if (a.byFrame != b.byFrame) return a.byFrame;
        return a.byFrame ? a.frame < b.frame : a.time < b.time;
    });
    return true;
}

bool InputScript::Load(const std::filesystem::path& file, std::vector<ScriptedInput>& events,
                       std::string& error, std::vector<std::string>& warnings) {
    std::string readError;
    // The size limit is passed to the read itself, so an oversized file is refused before parsing.
    std::optional<std::string> text = SafeFile::ReadText(file, &readError, kMaxFileBytes);
    if (!text) {
        error = readError.empty() ? "can't read the file" : readError;
        // Parse would clear the list, but it isn't reached on this path.
        events.clear();
        return false;
    }
    return Parse(*text, events, error, warnings);
}

}  // namespace engine
