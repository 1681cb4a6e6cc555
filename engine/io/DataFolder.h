#pragma once
// The persistent data folder: where the program keeps what it remembers between runs (the player
// record, settings, gun levels). `--data-dir` names it; otherwise it is $XDG_DATA_HOME/deadstop, or
// ~/.local/share/deadstop. The folder is made on first use, by Ensure().

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DataFolder {
public:
    // `overrideDir` when it is not empty; else $XDG_DATA_HOME/deadstop when that is an absolute path
    // (a relative one is invalid and ignored); else $HOME/.local/share/deadstop, taking the home folder
    // from the user database when $HOME is unset or empty.
    static std::filesystem::path Resolve(const std::string& overrideDir,
                                         std::string_view appFolder = "deadstop");

    static void SetPath(std::filesystem::path path);

    // The folder set by SetPath, or Resolve("") the first time it is asked for.
    static const std::filesystem::path& Path();

    // Creates the folder (and its parents) if missing. Empty when the folder is there, else the error text.
    static std::string Ensure();

    // Path() / name.
    static std::filesystem::path File(std::string_view name);
};

}  // namespace engine
