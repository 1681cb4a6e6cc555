/*
 * Settles on one data folder and keeps it in a static for the whole process. Path resolves it on
 * first use unless SetPath came before; Ensure and File both go through Path, so they agree on the
 * folder. Only Ensure creates it on disk.
 */
#include "engine/io/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct State {
    fs::path path;
    bool known = false;
};

State& Current() {
    static State state;
    return state;
}

std::optional<std::string> Environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::optional<std::string> HomeFromUserDatabase() {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when it has no size to suggest, so 16384 is used instead.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return std::nullopt;
    }
    if (found->pw_dir == nullptr || *found->pw_dir == '\0') return std::nullopt;
    // pw_dir points into the local buffer, so the text is copied out before that goes away.
    return std::string(found->pw_dir);
}

}  // namespace

fs::path DataFolder::Resolve(const std::string& overrideDir, std::string_view appFolder) {
    if (!overrideDir.empty()) return fs::path(overrideDir);
    if (const auto xdg = Environment("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
        return fs::path(*xdg) / appFolder;
    }
    std::optional<std::string> home = Environment("HOME");
    if (!home) home = HomeFromUserDatabase();
    // With no home at all the data stays beside the working folder rather than at the file system root.
    const fs::path base = home ? fs::path(*home) : fs::path();
    return base / ".local" / "share" / appFolder;
}

void DataFolder::SetPath(fs::path path) {
    State& state = Current();
    state.path = std::move(path);
    state.known = true;
}

// The reference is to the shared state, so a later SetPath changes what its holder sees.
const fs::path& DataFolder::Path() {
    State& state = Current();
    if (!state.known) SetPath(Resolve(""));
    return state.path;
}

std::string DataFolder::Ensure() {
    const fs::path& folder = Path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    // An existing entry that is no folder need not set ec, so it is tested on its own.
    if (!ec && !fs::is_directory(folder)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) return "could not create the data folder " + folder.string() + ": " + ec.message();
    return {};
}

fs::path DataFolder::File(std::string_view name) {
    // An absolute name would replace the folder, as joining paths does.
    return Path() / name;
}

}  // namespace engine
