#pragma once
// Plays an input script (see InputScript.h) into the input module, frame by frame, from the frame after
// playback starts: at the start of each frame, every entry that is due is pushed exactly as the platform
// pushes live input, so a replay takes the same path as the real thing. Frame-numbered entries of a frame
// go before the time-stamped ones of the same frame. Problems are logged with the script's name; a script
// that cannot be read plays nothing and Play returns false.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputScript.h"

namespace engine {

class InputSystem;

class InputScriptPlayer {
public:
    static bool Play(const std::filesystem::path& file);
    static bool PlayText(std::string_view json, std::string_view sourceName = "input script");
    static void Stop();
    // True from Play until every entry has been pushed.
    static bool IsPlaying();

    // Called by the input system at the start of each frame.
    void Feed(InputSystem& input);

private:
    static InputScriptPlayer& Instance();
    bool Start(std::vector<ScriptedInput> events, std::string_view sourceName,
               const std::vector<std::string>& warnings);

    std::vector<ScriptedInput> events_;
    size_t nextFrameEntry_ = 0;
    size_t nextTimeEntry_ = 0;
    size_t frameEntries_ = 0;
    double startTime_ = 0.0;
    int64_t startFrame_ = 0;
    bool playing_ = false;
};

}  // namespace engine
