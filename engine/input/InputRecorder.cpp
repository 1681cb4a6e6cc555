/*
 * Turns input events into JSON lines and appends them to a file in batches. Start attaches the
 * single recorder to InputSystem, whose BeginFrame then hands the frame's events to Record; Record
 * formats them through Line into pending_, and Write moves pending_ to the file. Stop writes the
 * rest and detaches. The type names and keys written here must stay in step with what EntryReader
 * in InputScript.cpp accepts.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/io/JsonText.h"
#include "engine/io/SafeFile.h"

namespace engine {

namespace {

// EntryReader::Read compares against these same words, so renaming one here makes its recorded
// lines unknown on playback.
const char* TypeName(InputEventType type) {
    switch (type) {
        case InputEventType::TouchDown:
            return "touch_down";
        case InputEventType::TouchMove:
            return "touch_move";
        case InputEventType::TouchUp:
            return "touch_up";
        case InputEventType::MouseMove:
            return "mouse_move";
        case InputEventType::MouseButtonDown:
            return "mouse_down";
        case InputEventType::MouseButtonUp:
            return "mouse_up";
        case InputEventType::Wheel:
            return "wheel";
        case InputEventType::KeyDown:
            return "key_down";
        case InputEventType::KeyUp:
            return "key_up";
        case InputEventType::Text:
            return "text";
    }
    return "";
}

}  // namespace

InputRecorder& InputRecorder::Instance() {
    static InputRecorder recorder;
    return recorder;
}

bool InputRecorder::Start(const std::filesystem::path& file, std::string& error) {
    // An earlier recording is ended while file_ still names its own file, so its pending lines
    // can't land in the new one.
    Stop();
    // Writing before any state changes shows at once whether the path works; on failure the
    // recorder stays detached.
    if (const WriteResult written = SafeFile::WriteText(file, ""); !written) {
        error = written.error;
        return false;
    }
    InputRecorder& r = Instance();
    r.file_ = file;
    r.pending_.clear();
    r.startFrame_ = Time::FrameCount();
    r.lastWrite_ = 0;
    r.recording_ = true;
    r.failed_ = false;
    InputSystem::Get().SetRecorder(&r);
    return true;
}

bool InputRecorder::Stop() {
    InputRecorder& r = Instance();
    if (!r.recording_) return true;
    // Write has to come first: with the operands swapped, an earlier failure would skip the last
    // batch.
    const bool ok = r.Write() && !r.failed_;
    r.recording_ = false;
    InputSystem::Get().SetRecorder(nullptr);
    return ok;
}

bool InputRecorder::IsRecording() {
    return Instance().recording_;
}

std::string InputRecorder::Line(const InputEvent& e, int64_t frame) {
    ordered_json entry = ordered_json::object();
    entry["frame"] = frame;
    entry["type"] = TypeName(e.type);
    switch (e.type) {
        case InputEventType::TouchDown:
        case InputEventType::TouchMove:
        case InputEventType::TouchUp:
            entry["finger"] = e.fingerId;
            break;
        case InputEventType::MouseButtonDown:
        case InputEventType::MouseButtonUp:
            entry["button"] = e.button;
            break;
        case InputEventType::Wheel:
            entry["notches"] = e.wheel;
            break;
        case InputEventType::KeyDown:
        case InputEventType::KeyUp: {
            const std::string name = KeyCodeName(e.key);
            // Playback looks keys up by name, so a nameless key yields no text and Record appends
            // nothing for it.
            if (name.empty()) return {};
            entry["key"] = name;
            break;
        }
        case InputEventType::Text:
            entry["text"] = std::string(e.TextView());
            break;
        case InputEventType::MouseMove:
            break;
    }
    const bool positioned = e.type == InputEventType::TouchDown || e.type == InputEventType::TouchMove ||
                            e.type == InputEventType::TouchUp || e.type == InputEventType::MouseMove ||
                            e.type == InputEventType::MouseButtonDown ||
                            e.type == InputEventType::MouseButtonUp;
    if (positioned && e.hasPosition) {
        entry["x"] = e.position.x;
        entry["y"] = e.position.y;
    }
    // A move with a position alone gets no "dx" and "dy"; playback then derives the motion from
    // successive positions.
    if (e.type == InputEventType::MouseMove && (e.hasDelta || !e.hasPosition)) {
        entry["dx"] = e.delta.x;
        entry["dy"] = e.delta.y;
    }
    return JsonText::Dump(entry) + "\n";
}

void InputRecorder::Record(std::span<const InputEvent> events) {
    // Same formula as InputScriptPlayer::Feed, so numbers match on replay: started at frame count
    // 100, count 101 gives 0.
    const int64_t frame = Time::FrameCount() - startFrame_ - 1;
    for (const InputEvent& e : events) pending_ += Line(e, frame);
    // Checked on frames without events too, so waiting lines still go out: at frame 60 first, then
    // at 120.
    if (frame - lastWrite_ >= kFramesPerWrite) {
        Write();
        lastWrite_ = frame;
    }
}

bool InputRecorder::Write() {
    if (pending_.empty()) return true;
    const WriteResult written = SafeFile::AppendLines(file_, pending_);
    // Cleared even after a failed append: the batch is dropped instead of piling up in memory, and
    // failed_ makes Stop return false.
    pending_.clear();
    if (!written && !failed_) {
        failed_ = true;
        Debug::LogError("Could not record the input into " + file_.string() + ": " + written.error);
    }
    return static_cast<bool>(written);
}

}  // namespace engine
