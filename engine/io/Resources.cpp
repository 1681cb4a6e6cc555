/*
 * Finds content files under a single root folder and reads or lists them. The root is process-wide
 * state, set by SetRoot or filled from DefaultRoot when Root is first called. Resolve is the gate
 * for relative paths: ReadText and List both pass through it before they touch a file or folder,
 * and List runs it again on the entries it is about to return.
 */
#include "engine/io/Resources.h"

#include "engine/io/SafeFile.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <utility>

#ifndef DEADSTOP_CONTENT_DIR_DEFAULT
// Used when the build defines no folder of its own; being relative, it depends on the working
// directory.
#define DEADSTOP_CONTENT_DIR_DEFAULT "content"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

struct State {
    fs::path root;
    bool known = false;
};

// A local static is built on first use, so the root can be set or read even while other globals
// are still being initialised.
State& Current() {
    static State state;
    return state;
}

void SetError(std::string* out, std::string text) {
    if (out != nullptr) *out = std::move(text);
}

// Compares whole path components, so /data2 is not taken to be inside /data. From /data,
// /data/a.json gives "a.json" and passes, /other gives "../other" and fails, and the root itself
// gives "." and passes. An empty result means no relative path exists.
bool Inside(const fs::path& path, const fs::path& root) {
    const fs::path relative = path.lexically_relative(root);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

void Resources::SetRoot(fs::path root) {
    State& state = Current();
    state.root = std::move(root);
    state.known = true;
}

const fs::path& Resources::Root() {
    State& state = Current();
    if (!state.known) SetRoot(DefaultRoot());
    return state.root;
}

fs::path Resources::DefaultRoot() {
    // An empty variable counts as unset. A set one is taken as it is, without checking that the
    // folder exists.
    if (const char* dir = std::getenv("DEADSTOP_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = program.parent_path() / ".." / "share" / "deadstop" / "content";
        if (fs::is_directory(installed, ec)) return installed.lexically_normal();
    }
    return DEADSTOP_CONTENT_DIR_DEFAULT;
}

std::optional<fs::path> Resources::Resolve(std::string_view relative, std::string* error) {
    const std::string text(relative);
    // The system would stop reading at a NUL, so such a path would name another file than the one checked.
    if (text.find('\0') != std::string::npos) {
        SetError(error, "content path holds a NUL character");
        return std::nullopt;
    }
    const fs::path path(text);
    // Joining an absolute path to the root with / would discard the root, so it is refused before
    // that.
    if (path.has_root_path()) {
        SetError(error, "content path is not relative: " + text);
        return std::nullopt;
    }
    std::error_code ec;
    // The root is made canonical too, since Inside compares text: a root reached through a link
    // would otherwise never match the resolved path. The weak form accepts parts that do not exist
    // yet.
    const fs::path root = fs::weakly_canonical(Root(), ec);
    if (ec) {
        SetError(error, "could not resolve the content folder " + Root().string() + ": " + ec.message());
        return std::nullopt;
    }
    // Symbolic links are followed as the system would follow them, so a link cannot lead outside.
    const fs::path full = fs::weakly_canonical(root / path, ec);
    if (ec) {
        SetError(error, "could not resolve the content path " + text + ": " + ec.message());
        return std::nullopt;
    }
    if (!Inside(full, root)) {
        SetError(error, "content path leads out of the content folder: " + text);
        return std::nullopt;
    }
    return full;
}

std::optional<std::string> Resources::ReadText(std::string_view relative, std::string* error) {
    const std::optional<fs::path> path = Resolve(relative, error);
    if (!path) return std::nullopt;
    return SafeFile::ReadText(*path, error);
}

std::vector<std::string> Resources::List(std::string_view relativeFolder, std::string_view extension,
                                         std::string* error) {
    std::vector<std::string> names;
    const std::optional<fs::path> folder = Resolve(relativeFolder, error);
    if (!folder) return names;

    std::string wanted(extension);
    // extension() returns its result with the dot, so "json" becomes ".json" before the
    // comparison.
    if (!wanted.empty() && wanted.front() != '.') wanted.insert(wanted.begin(), '.');

    std::error_code ec;
    fs::directory_iterator entries(*folder, ec);
    if (ec) {
        SetError(error,
                 "could not list the content folder " + std::string(relativeFolder) + ": " + ec.message());
        return names;
    }
    const fs::path base(relativeFolder);
    // Stepping with an error code: the range-for form throws when the folder changes under it.
    for (; entries != fs::directory_iterator(); entries.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *entries;
        std::error_code entryError;  // a dangling link is skipped, not a reason to stop listing
        if (!entry.is_regular_file(entryError)) continue;
        const fs::path name = entry.path().filename();
        if (!wanted.empty() && name.extension() != wanted) continue;
        // Normalising removes a leading "./", so folder "." yields "Concrete.json" rather than
        // "./Concrete.json".
        std::string relative = (base / name).lexically_normal().generic_string();
        if (!Resolve(relative)) continue;  // a link out of the folder is not content
        names.push_back(std::move(relative));
    }
    // Directory order depends on the file system.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
