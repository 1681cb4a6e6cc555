/*
 * Feeds a sorted list of scripted events into InputSystem as they fall due. Play and PlayText
 * parse a script and pass it to Start, which sets the starting frame and time and attaches the
 * player; InputSystem::BeginFrame then calls Feed until the list is used up and the player
 * detaches itself. Frame entries and timed entries share events_ but advance through separate
 * indices.
 */
#include "engine/input/InputScriptPlayer.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"

namespace engine {

InputScriptPlayer& InputScriptPlayer::Instance() {
    static InputScriptPlayer player;
    return player;
}

bool InputScriptPlayer::Play(const std::filesystem::path& file) {
    std::vector<ScriptedInput> events;
    std::string error;
    std::vector<std::string> warnings;
    const std::string name = file.string();
    if (!InputScript::Load(file, events, error, warnings)) {
        Debug::LogError("Input script " + name + " can't be played: " + error);
        // A script that fails to load also ends the one that was playing.
        Stop();
        return false;
    }
    return Instance().Start(std::move(events), name, warnings);
}

bool InputScriptPlayer::PlayText(std::string_view json, std::string_view sourceName) {
    std::vector<ScriptedInput> events;
    std::string error;
    std::vector<std::string> warnings;
    if (!InputScript::Parse(json, events, error, warnings)) {
        Debug::LogError("Input script " + std::string(sourceName) + " can't be played: " + error);
        Stop();
        return false;
    }
    return Instance().Start(std::move(events), sourceName, warnings);
}

bool InputScriptPlayer::Start(std::vector<ScriptedInput> events, std::string_view sourceName,
                              const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings)
        Debug::LogWarning("Input script " + std::string(sourceName) + ": " + w);
    events_ = std::move(events);
    // Parse sorts frame entries to the front, so their count is also the index of the first timed
    // entry. With 3 frame entries, timed ones start at events_[3].
    frameEntries_ = static_cast<size_t>(
        std::count_if(events_.begin(), events_.end(), [](const ScriptedInput& s) { return s.byFrame; }));
    nextFrameEntry_ = 0;
    nextTimeEntry_ = frameEntries_;
    startTime_ = Time::UnscaledTime();
    startFrame_ = Time::FrameCount();
    // An empty script still returns true, but nothing is attached and IsPlaying stays false.
    playing_ = !events_.empty();
    InputSystem::Get().SetScript(playing_ ? this : nullptr);
    return true;
}

void InputScriptPlayer::Stop() {
    InputScriptPlayer& p = Instance();
    p.events_.clear();
    p.playing_ = false;
    InputSystem::Get().SetScript(nullptr);
}

bool InputScriptPlayer::IsPlaying() {
    return Instance().playing_;
}

void InputScriptPlayer::Feed(InputSystem& input) {
    if (!playing_) return;
    // This frame's place in the playback: index 0 is the first frame after Play, and its time is the end
    // of that frame. An entry is due once its time has passed (a small tolerance absorbs float steps).
    const int64_t frame = Time::FrameCount() - startFrame_ - 1;
    const double elapsed = static_cast<double>(Time::UnscaledTime()) - startTime_;
    // `<=` also pushes entries whose frame has already passed.
    while (nextFrameEntry_ < frameEntries_ && events_[nextFrameEntry_].frame <= frame)
        input.Push(events_[nextFrameEntry_++].event);
    // At 60 frames per second an entry at 0.5 s is not yet due at index 29 (elapsed 0.5) and goes
    // out at index 30 (about 0.517).
    while (nextTimeEntry_ < events_.size() && events_[nextTimeEntry_].time <= elapsed - 1e-5)
        input.Push(events_[nextTimeEntry_++].event);
    if (nextFrameEntry_ >= frameEntries_ && nextTimeEntry_ >= events_.size()) {
        playing_ = false;
        input.SetScript(nullptr);
    }
}

}  // namespace engine
