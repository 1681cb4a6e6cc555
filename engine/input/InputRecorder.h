#pragma once
// Records the input of a run (`--record-input FILE`) as an input script that `--input-script` plays back:
// every touch, mouse and key change, in the frame in which the input module applied it, whoever pushed
// it (the platform, a script, a built-in player). One entry per line with its frame number ("frame": 0 is
// the first frame after the recording starts, as for a script started at the same moment), so a replay
// gives every frame the same input. Headless runs step exact frames, so a replay of a headless recording
// with the same seed runs the same; a windowed recording replays frame by frame too.
//
// Lines are appended through SafeFile::AppendLines about once a second and when the recording stops: a
// program that dies keeps what was recorded up to the last second, and the reader skips a torn last line.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/input/InputEvent.h"

namespace engine {

class InputRecorder {
public:
    static constexpr int64_t kFramesPerWrite = 60;

    // Starts recording into `file`, replacing what it held. False with `error` set when it can't be
    // written; nothing is recorded then.
    static bool Start(const std::filesystem::path& file, std::string& error);
    // Writes what is left and stops. Returns false when a write failed (logged once).
    static bool Stop();
    static bool IsRecording();

    // One line of the script for an event applied in `frame`; empty for an event a script can't hold
    // (a key without a name).
    static std::string Line(const InputEvent& e, int64_t frame);

    // Called by the input system with the changes it applies this frame.
    void Record(std::span<const InputEvent> events);

private:
    static InputRecorder& Instance();
    bool Write();

    std::filesystem::path file_;
    std::string pending_;
    int64_t startFrame_ = 0;
    int64_t lastWrite_ = 0;
    bool recording_ = false;
    bool failed_ = false;
};

}  // namespace engine
