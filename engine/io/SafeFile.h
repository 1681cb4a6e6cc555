#pragma once
// Whole-file text reads and writes for the program's own files. Every file the program writes goes
// through WriteText, which never leaves a half-written file behind: the text goes to a new temporary
// file in the same folder, is synced to the disk, and only then renamed over the target, so a crash or a
// full disk at any moment leaves either the old file or the new one. Errors come back as values with a
// fixed text naming the file; the caller logs them. Reads honour a byte-order mark and give UTF-8.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WriteResult {
    bool ok = false;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
};

// The steps of a write, for injecting a failure in tests.
enum class WriteStage {
    None,
    Open,        // creating the temporary file
    WriteHalf,   // after half of the text reached the temporary file
    Sync,        // syncing the temporary file
    Rename,      // renaming it over the target
    FolderSync,  // syncing the folder after the rename (the new file is already in place)
};

class SafeFile {
public:
    // Replaces `target` with `text` (creating it if needed). The folder must exist. On failure before
    // the rename the old file is untouched and the temporary file is removed.
    static WriteResult WriteText(const std::filesystem::path& target, std::string_view text);

    // The whole file as UTF-8 (see TextDecoder); nullopt when it is missing or unreadable, with the
    // reason in `error` when given.
    static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                               std::string* error = nullptr);

    static bool Exists(const std::filesystem::path& path);

    // Moves a file that could not be used out of the way, to "NAME.corrupt" beside it (replacing an
    // older one), so the caller can go on with defaults and the bad file stays for inspection.
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                                         std::string* error = nullptr);

    // Makes the next WriteText fail at `stage`, as if the system had reported an input/output error
    // there. One write only; WriteStage::None clears it.
    static void SetFaultForTesting(WriteStage stage);
};

}  // namespace engine
