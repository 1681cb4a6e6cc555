#pragma once
// The content folder: levels, the item database, surfaces, animator controllers and sound definitions,
// all text data, looked up by a path relative to the folder ("Surfaces/Concrete.json"). Those paths come
// from data files, so they are outside input: an absolute path, or one that leads out of the folder
// (through ".." or a symbolic link), is refused.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    static void SetRoot(std::filesystem::path root);

    // The folder set by SetRoot, or DefaultRoot() the first time it is asked for.
    static const std::filesystem::path& Root();

    // $DEADSTOP_CONTENT_DIR when set; else <program folder>/../share/deadstop/content when that exists
    // (an installed program); else the source tree's content folder.
    static std::filesystem::path DefaultRoot();

    // The full path of `relative` inside Root() (it need not exist), or nullopt with the reason.
    static std::optional<std::filesystem::path> Resolve(std::string_view relative,
                                                        std::string* error = nullptr);

    // The file's text as UTF-8, or nullopt with the reason.
    static std::optional<std::string> ReadText(std::string_view relative, std::string* error = nullptr);

    // The files directly in `relativeFolder` whose extension is `extension` (".json" or "json"; empty
    // for all), as paths relative to Root() with '/' separators, sorted by name so that the order is
    // the same on every machine. Empty, with the reason in `error`, when the folder cannot be listed.
    static std::vector<std::string> List(std::string_view relativeFolder, std::string_view extension,
                                         std::string* error = nullptr);
};

}  // namespace engine
