/*
 * Reads, replaces, appends to and rotates files through POSIX calls, and reports failures as
 * results with a message. WriteText fills a temporary file beside the target, syncs it, renames it
 * over the target and then syncs the folder, so the target name holds either the old text or the
 * new. ReadText calls Read, which decodes the bytes ReadBytes collected. SetAside is a Rotate with
 * its own naming, and RemoveStaleTemporaries recognises leftovers by the names WriteText gives
 * them. Two atomic fault variables, armed by the testing setters, are used up by a later write or
 * read.
 */
#include "engine/io/SafeFile.h"

#include "engine/io/TextDecoder.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

std::atomic<WriteStage> g_fault{WriteStage::None};
// Shared by all threads, so two writes in one process never try the same temporary name; the pid
// in the name separates processes.
std::atomic<unsigned long> g_tempCounter{0};
// An errno value to report from a read, with 0 for no fault.
std::atomic<int> g_readFault{0};

std::string Reason(int error) {
    return std::generic_category().message(error);
}

std::string Describe(std::string_view what, const fs::path& path, int error) {
    std::string text(what);
    text += ' ';
    text += path.string();
    text += ": ";
    text += Reason(error);
    return text;
}

// The error arrives as an argument, so errno is read before any string is built here and cannot be
// changed by that work.
WriteResult Failure(std::string_view what, const fs::path& path, int error) {
    return {false, Describe(what, path, error)};
}

void SetError(std::string* out, std::string text) {
    if (out != nullptr) *out = std::move(text);
}

// The temporary file of one write: closed and removed on every way out unless it was renamed.
class TempFile {
public:
    TempFile() = default;
    // A copy would close the same descriptor and remove the same file twice.
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        // The path stays empty until the file has been created, so a failed open never removes a
        // file that belongs to someone else.
        if (!path.empty() && !renamed) ::unlink(path.c_str());
    }

    int fd = -1;
    fs::path path;
    bool renamed = false;
};

// Retries a write cut short by a signal or by the kernel taking fewer bytes than offered.
bool WriteAll(int fd, const char* data, std::size_t size) {
    // If 10 bytes are offered and 4 are taken, data moves on by 4 and the loop offers the other 6.
    // An empty text succeeds without a call.
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool Injected(WriteStage fault, WriteStage stage) {
    if (fault != stage) return false;
    // Setting errno lets an injected fault go through the same Failure call as a real one.
    errno = EIO;
    return true;
}

bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: the file system cannot sync folders
    // close may change errno, and the caller builds its message from it after this returns.
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

// In a web page the files live in memory: the page copies them to the browser's lasting storage when told
// that one was written (a folder sync is as far as the program itself can get).
void Written(const fs::path& path) {
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (Module.fileWritten) Module.fileWritten(UTF8ToString($0));
        },
        path.c_str());
#else
    (void)path;
#endif
}

}  // namespace

// Until the rename, any failure leaves the target as it was and TempFile cleans up. A failed
// folder sync is different: the result is a failure although the new text is already in place. A
// test fault is taken at the start, so it affects one call only.
WriteResult SafeFile::WriteText(const fs::path& target, std::string_view text) {
    const WriteStage fault = g_fault.exchange(WriteStage::None);
    if (!target.has_filename()) return {false, "no file name in " + target.string()};
    // A bare name such as "save.json" has no parent, and an empty folder name could not be opened
    // for the sync. The temporary file goes in the target's own folder because rename cannot cross
    // file systems.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    TempFile temp;
    // O_EXCL makes the name ours alone; a leftover of an earlier run with the same pid is stepped over.
    const std::string stem = "." + target.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path candidate = folder / (stem + std::to_string(++g_tempCounter));
        if (Injected(fault, WriteStage::Open)) {
            return Failure("could not create the temporary file", candidate, errno);
        }
        temp.fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (temp.fd >= 0) {
            temp.path = candidate;
            break;
        }
        // Only a name that is already taken is worth another try; any other error, such as a
        // missing folder, would repeat. The last attempt reports its error as well, so the loop
        // never ends without an open file.
        if (errno != EEXIST || attempt == 99) {
            return Failure("could not create the temporary file", candidate, errno);
        }
    }

    // A replaced file keeps its permission bits (a save made read-only stays read-only).
    if (struct stat old{}; ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The mask drops the file type and keeps the permission bits, so 0100600 becomes 0600.
        // fchmod ignores the umask, which the mode given to open does not.
        if (::fchmod(temp.fd, old.st_mode & 07777) != 0) {
            return Failure("could not set the permissions of", temp.path, errno);
        }
    }

    // Imitates a disk that fails midway: of 10 bytes, 5 reach the temporary file, and the target
    // must still hold its old text.
    if (fault == WriteStage::WriteHalf) {
        WriteAll(temp.fd, text.data(), text.size() / 2);
        Injected(fault, WriteStage::WriteHalf);
        return Failure("could not write", temp.path, errno);
    }
    if (!WriteAll(temp.fd, text.data(), text.size())) return Failure("could not write", temp.path, errno);
    // The data must be on disk before the rename. In the other order, a power cut could leave the
    // target name pointing at an empty or partial file.
    if (Injected(fault, WriteStage::Sync) || ::fsync(temp.fd) != 0) {
        return Failure("could not sync", temp.path, errno);
    }
    // The descriptor leaves temp before it is closed, so the destructor cannot close that number
    // again after another thread has been given it. The result of close matters because some file
    // systems report a failed write only then.
    const int fd = std::exchange(temp.fd, -1);
    if (::close(fd) != 0) return Failure("could not close", temp.path, errno);

    if (Injected(fault, WriteStage::Rename) || ::rename(temp.path.c_str(), target.c_str()) != 0) {
        return Failure("could not replace", target, errno);
    }
    // From here the temporary name no longer exists, so the destructor must leave it alone.
    temp.renamed = true;

    // The new text is in place; without this sync a power cut could still bring back the old name entry.
    if (Injected(fault, WriteStage::FolderSync) || !SyncFolder(folder)) {
        return Failure("replaced the file but could not sync the folder", folder, errno);
    }
    Written(target);
    return {true, {}};
}

namespace {

const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

ReadResult ReadFailed(ReadFailure failure, std::string error) {
    ReadResult result;
    result.failure = failure;
    result.error = std::move(error);
    return result;
}

ReadResult TooLarge(const fs::path& path, std::size_t maxBytes) {
    return ReadFailed(ReadFailure::TooLarge, "could not read " + path.string() + ": larger than " +
                                                 std::to_string(maxBytes) + " bytes, the limit for it");
}

}  // namespace

// The limit applies to the bytes on disk, before decoding. A failed read has no text and passes
// through unchanged.
ReadResult SafeFile::Read(const fs::path& path, std::size_t maxBytes) {
    ReadResult result = ReadBytes(path, maxBytes);
    if (result.text) result.text = TextDecoder::ToUtf8(std::move(*result.text));
    return result;
}

ReadResult SafeFile::ReadBytes(const fs::path& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a named pipe must not wait for a writer. It changes nothing for a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int reason = errno;
        const ReadFailure failure = reason == ENOENT  ? ReadFailure::Missing
                                    : reason == ELOOP ? ReadFailure::NotAFile  // a link that leads nowhere
                                                      : ReadFailure::Unreadable;
        return ReadFailed(failure, Describe("could not open", path, reason));
    }
    // Declared right after the open, so every return below closes the descriptor.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (const int fault = g_readFault.exchange(0); fault != 0) {
        return ReadFailed(ReadFailure::Unreadable, Describe("could not read", path, fault));
    }
    struct stat info {};
    // Asks about the open descriptor and not the path, so the file checked is the one read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0)
        return ReadFailed(ReadFailure::Unreadable, Describe("could not read", path, errno));
    if (!S_ISREG(info.st_mode)) {
        return ReadFailed(ReadFailure::NotAFile, "could not read " + path.string() + ": it is " +
                                                     KindOf(info.st_mode) + ", not a regular file");
    }
    // Comes before the reserve, so an oversized file costs no memory. A file of exactly maxBytes
    // is accepted.
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return TooLarge(path, maxBytes);

    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    // Reads until end of file because the size from fstat is only a hint: the file may grow or
    // shrink, and files under /proc report 0.
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            return ReadFailed(ReadFailure::Unreadable, Describe("could not read", path, errno));
        }
        // A file that grows while it is read is held to the same limit.
        if (bytes.size() + static_cast<std::size_t>(count) > maxBytes) return TooLarge(path, maxBytes);
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ReadResult result;
    result.text = std::move(bytes);
    return result;
}

std::optional<std::string> SafeFile::ReadText(const fs::path& path, std::string* error,
                                              std::size_t maxBytes) {
    ReadResult result = Read(path, maxBytes);
    // On success the caller's error string is left untouched.
    if (!result.text) SetError(error, std::move(result.error));
    return std::move(result.text);
}

bool SafeFile::Exists(const fs::path& path) {
    std::error_code ignored;
    // An error while looking, such as a folder that may not be searched, counts as not existing.
    return fs::exists(path, ignored);
}

// Adds to the file in place, without a temporary file, so a failure can leave part of the lines
// behind. The next call then ends that broken line before adding its own. The caller supplies the
// line ends: "a\nb" followed by "c\n" becomes "a\nb\nc\n". The file is opened for reading too,
// because its last byte has to be looked at.
WriteResult SafeFile::AppendLines(const fs::path& path, std::string_view lines) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return Failure("could not open", path, errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return Failure("could not read", path, errno);
    if (!S_ISREG(info.st_mode))
        return {false, "could not append to " + path.string() + ": it is " +
                           std::string(KindOf(info.st_mode)) + ", not a regular file"};
    if (info.st_size > 0) {
        char last = '\n';
        // An empty file has no last byte, hence the size test above.
        if (::pread(fd, &last, 1, info.st_size - 1) != 1) return Failure("could not read", path, errno);
        if (last != '\n' && !WriteAll(fd, "\n", 1)) return Failure("could not write", path, errno);
    }
    if (!WriteAll(fd, lines.data(), lines.size())) return Failure("could not write", path, errno);
    if (::fsync(fd) != 0) return Failure("could not sync", path, errno);
    Written(path);
    return {true, {}};
}

namespace {

// Number 0 is the base name itself and 2 gives "base.2". The += operator adds text to the last
// component, where / would start a new one.
fs::path Numbered(const fs::path& base, int number) {
    if (number == 0) return base;
    fs::path name = base;
    name += "." + std::to_string(number);
    return name;
}

// rename() replaces a file but not a folder (nor a file by a folder): such a target is cleared first.
bool MoveOver(const fs::path& from, const fs::path& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    const int reason = errno;
    std::error_code ec;
    // ENOENT here usually means the source is gone, and clearing the target would then lose it for
    // nothing. symlink_status looks at the link itself, so a dangling link still counts as
    // something in the way.
    if (reason == ENOENT || !fs::exists(fs::symlink_status(to, ec))) {
        errno = reason;
        return false;
    }
    fs::remove_all(to, ec);
    return ::rename(from.c_str(), to.c_str()) == 0;
}

}  // namespace

// Shifts numbered copies up by one and puts source in the first place. With first 1 and keep 3,
// last is 3: base.3 is removed, base.2 becomes base.3, base.1 becomes base.2, and source becomes
// base.1. The new path of source is returned.
std::optional<fs::path> SafeFile::Rotate(const fs::path& source, const fs::path& base, int first, int keep,
                                         std::string* error, fs::path* dropped) {
    if (dropped != nullptr) dropped->clear();
    std::error_code ec;
    // Checked before anything moves, so a missing source does not cost the oldest copy.
    if (!fs::exists(fs::symlink_status(source, ec))) {
        SetError(error, Describe("could not move", source, ENOENT));
        return std::nullopt;
    }
    // A keep below 1 is treated as 1, so there is always a place for source.
    const int last = first + std::max(keep, 1) - 1;
    const fs::path oldest = Numbered(base, last);
    if (fs::exists(fs::symlink_status(oldest, ec))) {
        fs::remove_all(oldest, ec);
        // Reported only when the removal succeeded, so the caller is not told of a loss that did
        // not happen.
        if (dropped != nullptr && !ec) *dropped = oldest;
    }
    // Runs from the highest number down, so each copy moves into a place that has just been
    // vacated. Counting up would overwrite base.2 with base.1 before base.2 had moved.
    for (int number = last - 1; number >= first; --number) {
        const fs::path older = Numbered(base, number);
        if (fs::exists(fs::symlink_status(older, ec))) MoveOver(older, Numbered(base, number + 1));
    }
    const fs::path target = Numbered(base, first);
    if (!MoveOver(source, target)) {
        SetError(error, Describe("could not move", source, errno));
        return std::nullopt;
    }
    return target;
}

// Numbering starts at 0, so the newest copy of save.json is save.json.corrupt and the one before
// it save.json.corrupt.1.
std::optional<fs::path> SafeFile::SetAside(const fs::path& path, std::string* error, fs::path* dropped) {
    fs::path aside = path;
    aside += ".corrupt";
    std::string reason;
    std::optional<fs::path> moved = Rotate(path, aside, 0, kSetAsideCopies, &reason, dropped);
    if (!moved) SetError(error, "could not set aside " + path.string() + reason.substr(reason.find(':')));
    return moved;
}

// Returns how many files were removed; a folder that cannot be listed gives 0.
int SafeFile::RemoveStaleTemporaries(const fs::path& folder) {
    std::error_code ec;
    fs::directory_iterator entries(folder, ec);
    int removed = 0;
    for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
        const std::string name = entries->path().filename().string();
        // .NAME.tmp-PID-N, as WriteText names them.
        const std::size_t tag = name.rfind(".tmp-");
        if (name.size() < 2 || name.front() != '.' || tag == std::string::npos || tag == 0) continue;
        const std::string_view rest = std::string_view(name).substr(tag + 5);
        const std::size_t dash = rest.find('-');
        // Nine digits at most keep the number within a 32-bit pid_t.
        if (dash == std::string_view::npos || dash == 0 || dash > 9 || dash + 1 == rest.size()) continue;
        if (rest.find_first_not_of("0123456789-") != std::string_view::npos) continue;
        long pid = 0;
        for (char c : rest.substr(0, dash)) pid = pid * 10 + (c - '0');
        if (pid <= 0 || pid == ::getpid()) continue;  // our own files are our own writes in progress
        // Signal 0 delivers nothing and only tests whether the process exists. A process of
        // another user fails with EPERM but is alive, so only ESRCH shows that the writer is gone.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // still running
        std::error_code removeError;
        if (entries->is_regular_file(removeError) && fs::remove(entries->path(), removeError)) ++removed;
    }
    return removed;
}

// Stays armed until the next WriteText, which clears it whether or not it reaches that stage.
void SafeFile::SetFaultForTesting(WriteStage stage) {
    g_fault.store(stage);
}

// Used up by the next read that manages to open its file; a failed open leaves it armed.
void SafeFile::SetReadFaultForTesting(int error) {
    g_readFault.store(error);
}

}  // namespace engine
