#pragma once
// Whole-file text reads and writes for the program's own files. Every file the program writes goes
// through WriteText, which never leaves a half-written file behind: the text goes to a new temporary
// file in the same folder, is synced to the disk, and only then renamed over the target, so a crash or a
// full disk at any moment leaves either the old file or the new one. Errors come back as values with a
// fixed text naming the file; the caller logs them. Reads take only regular files up to a size limit,
// honour a byte-order mark and give UTF-8. Log files grow by AppendLines (append, sync) and are rotated
// with Rotate, which also keeps every set-aside copy of a bad file up to a fixed number.

#include <cstddef>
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

// Why a read gave no text. NotAFile and TooLarge say the thing at the path is not one of our files
// (it may be set aside); Unreadable is a failure of the system (too many open files, an input/output
// error, no permission) that says nothing about the file, which must then be left as it is.
enum class ReadFailure { None, Missing, NotAFile, TooLarge, Unreadable };

struct ReadResult {
    std::optional<std::string> text;  // UTF-8; set exactly when failure is None
    ReadFailure failure = ReadFailure::None;
    std::string error;  // empty when the text was read
};

class SafeFile {
public:
    // Saved records and settings are a few kilobytes; anything past this is not one of them.
    static constexpr std::size_t kDataFileLimit = std::size_t{4} << 20;
    // The limit of reads that do not name one (content files, meshes, pictures).
    static constexpr std::size_t kAnyFileLimit = std::size_t{256} << 20;
    // How many set-aside copies of one file are kept (NAME.corrupt, NAME.corrupt.1, ...).
    static constexpr int kSetAsideCopies = 5;

    // Replaces `target` with `text` (creating it if needed, else keeping its permission bits). The
    // folder must exist. On failure before the rename the old file is untouched and the temporary file
    // is removed.
    static WriteResult WriteText(const std::filesystem::path& target, std::string_view text);

    // The whole file as UTF-8 (see TextDecoder). Only a regular file (or a link to one) of at most
    // `maxBytes` is read: a folder, a named pipe or a device is refused without waiting on it.
    static ReadResult Read(const std::filesystem::path& path, std::size_t maxBytes = kAnyFileLimit);

    // The same without decoding: the bytes as they are on the disk.
    static ReadResult ReadBytes(const std::filesystem::path& path, std::size_t maxBytes = kAnyFileLimit);

    // Read's text; nullopt on any failure, with the reason in `error` when given.
    static std::optional<std::string> ReadText(const std::filesystem::path& path,
                                               std::string* error = nullptr,
                                               std::size_t maxBytes = kAnyFileLimit);

    static bool Exists(const std::filesystem::path& path);

    // Adds `lines` (whole lines, each ending in a newline) at the end of `path`, creating it if needed,
    // and syncs it. Nothing that is already in the file is read or rewritten; a last line cut short by a
    // crash is closed with a newline first, so the new lines start on their own. A failure can leave
    // part of the new text at the end (a torn last line, which readers skip).
    static WriteResult AppendLines(const std::filesystem::path& path, std::string_view lines);

    // Moves `source` to `base` (when `first` is 0) or "base.<first>", after moving each older copy one
    // number up ("base" to "base.1", "base.1" to "base.2", ...) and removing the one that would be past
    // `keep` copies. `dropped`, when given, receives the removed copy's path (empty when none was).
    static std::optional<std::filesystem::path> Rotate(const std::filesystem::path& source,
                                                       const std::filesystem::path& base, int first, int keep,
                                                       std::string* error = nullptr,
                                                       std::filesystem::path* dropped = nullptr);

    // Moves a file that could not be used out of the way, to "NAME.corrupt" beside it, so the caller
    // can go on with defaults and the bad file stays for inspection. Older copies become
    // NAME.corrupt.1, .2, ...; past kSetAsideCopies the oldest is removed (its path in `dropped`).
    static std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                                         std::string* error = nullptr,
                                                         std::filesystem::path* dropped = nullptr);

    // Removes the temporary files of interrupted writes (".NAME.tmp-PID-N") in `folder` whose process
    // is gone. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);

    // Makes the next WriteText fail at `stage`, as if the system had reported an input/output error
    // there. One write only; WriteStage::None clears it.
    static void SetFaultForTesting(WriteStage stage);

    // Makes the next Read of a file that is there fail as Unreadable with that error number (EMFILE,
    // EIO, EINTR...), as if the system had reported it. One read only; 0 clears it.
    static void SetReadFaultForTesting(int error);
};

}  // namespace engine
