#pragma once
// Timed input read from JSON, for reproducible runs (`--input-script FILE`) and tests. The file is a list
// of entries, or an object whose "events" member is that list. Each entry has a "type" and either "t"
// (seconds since playback started) or "frame" (frames since playback started, 0 the first). An entry at
// time t is applied in the first frame that ends after t, so at 60 frames per second "t": 0.5 and
// "frame": 30 are the same frame. A file of one entry per line is read too: that is what InputRecorder
// writes, and a line cut short at the end of a recording that was ended abruptly is skipped.
//
//   touch_down / touch_move / touch_up   "finger" (default 0), "x", "y" (touch_up may omit them)
//   tap          a touch down and, "duration" later (0.05 s or "frames" 1), up at the same place
//   drag         "finger", "from": [x, y], "to": [x, y], over "duration" (0.25 s) or "frames" (15), one
//                move per frame (or "steps" evenly spaced), then up at "to"
//   mouse_move   "x", "y" (absolute) or "dx", "dy" (relative; the mouse axes see the motion), or both:
//                a move to "x", "y" whose motion the platform reported (a locked cursor)
//   mouse_down / mouse_up   "button" (0 left, 1 right, 2 middle, or the words), optional "x", "y"
//   click        a mouse press and release of "button" "duration" apart, optional "x", "y"
//   mouse_drag   "button", "from", "to", "duration"/"frames"/"steps" as drag
//   key_down / key_up       "key": a key name ("W", "Space", "LeftShift", "Escape", "F12", "Alpha1")
//   key          a key press and release "duration" apart
//   wheel        "notches" (default 1; positive scrolls up)
//   text         "text": typed text
// Positions are screen pixels, origin bottom-left. An entry that cannot be read is skipped with a warning
// naming its index; a file that is not JSON plays nothing. Nothing small expands into much: one entry
// makes at most kMaxEventsPerEntry events (a drag longer than that many frames needs fewer "steps"), a
// script at most kMaxEvents, and only a regular file of at most kMaxFileBytes is read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

struct ScriptedInput {
    bool byFrame = false;
    double time = 0.0;  // seconds, when !byFrame
    int64_t frame = 0;  // when byFrame
    InputEvent event;
};

class InputScript {
public:
    static constexpr int64_t kMaxEventsPerEntry = 100000;
    static constexpr std::size_t kMaxEvents = 1000000;
    static constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

    // The events of a script in playing order. False with `error` set when the text is not a script at all;
    // each skipped entry adds a line to `warnings`.
    static bool Parse(std::string_view json, std::vector<ScriptedInput>& events, std::string& error,
                      std::vector<std::string>& warnings);
    static bool Load(const std::filesystem::path& file, std::vector<ScriptedInput>& events,
                     std::string& error, std::vector<std::string>& warnings);
};

}  // namespace engine
