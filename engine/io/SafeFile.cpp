#include "engine/io/SafeFile.h"

#include "engine/io/TextDecoder.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <string>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::atomic<WriteStage> g_fault{WriteStage::None};
std::atomic<unsigned long> g_tempCounter{0};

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
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!path.empty() && !renamed) ::unlink(path.c_str());
    }

    int fd = -1;
    fs::path path;
    bool renamed = false;
};

// Retries a write cut short by a signal or by the kernel taking fewer bytes than offered.
bool WriteAll(int fd, const char* data, std::size_t size) {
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
    errno = EIO;
    return true;
}

bool SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;  // EINVAL: the file system cannot sync folders
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

}  // namespace

WriteResult SafeFile::WriteText(const fs::path& target, std::string_view text) {
    const WriteStage fault = g_fault.exchange(WriteStage::None);
    if (!target.has_filename()) return {false, "no file name in " + target.string()};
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
        if (errno != EEXIST || attempt == 99) {
            return Failure("could not create the temporary file", candidate, errno);
        }
    }

    if (fault == WriteStage::WriteHalf) {
        WriteAll(temp.fd, text.data(), text.size() / 2);
        Injected(fault, WriteStage::WriteHalf);
        return Failure("could not write", temp.path, errno);
    }
    if (!WriteAll(temp.fd, text.data(), text.size())) return Failure("could not write", temp.path, errno);
    if (Injected(fault, WriteStage::Sync) || ::fsync(temp.fd) != 0) {
        return Failure("could not sync", temp.path, errno);
    }
    const int fd = std::exchange(temp.fd, -1);
    if (::close(fd) != 0) return Failure("could not close", temp.path, errno);

    if (Injected(fault, WriteStage::Rename) || ::rename(temp.path.c_str(), target.c_str()) != 0) {
        return Failure("could not replace", target, errno);
    }
    temp.renamed = true;

    // The new text is in place; without this sync a power cut could still bring back the old name entry.
    if (Injected(fault, WriteStage::FolderSync) || !SyncFolder(folder)) {
        return Failure("replaced the file but could not sync the folder", folder, errno);
    }
    return {true, {}};
}

std::optional<std::string> SafeFile::ReadText(const fs::path& path, std::string* error) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetError(error, Describe("could not open", path, errno));
        return std::nullopt;
    }
    std::string bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            SetError(error, Describe("could not read", path, errno));
            ::close(fd);
            return std::nullopt;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return TextDecoder::ToUtf8(std::move(bytes));
}

bool SafeFile::Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::optional<fs::path> SafeFile::SetAside(const fs::path& path, std::string* error) {
    fs::path aside = path;
    aside += ".corrupt";
    if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
    int reason = errno;
    // rename() replaces an older file but not an older folder (or a file by a folder): clear it once.
    std::error_code ec;
    if (reason != ENOENT && fs::exists(fs::symlink_status(aside, ec))) {
        fs::remove_all(aside, ec);
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        reason = errno;
    }
    SetError(error, Describe("could not set aside", path, reason));
    return std::nullopt;
}

void SafeFile::SetFaultForTesting(WriteStage stage) {
    g_fault.store(stage);
}

}  // namespace engine
