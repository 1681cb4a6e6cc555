#include "engine/services/JsonLinesFile.h"

#include "engine/io/DataFolder.h"
#include "engine/io/SafeFile.h"

namespace engine {

std::filesystem::path JsonLinesFile::Path() const {
    return DataFolder::File(fileName_);
}

std::string JsonLinesFile::Append(const std::vector<ordered_json>& objects) const {
    if (objects.empty()) return {};
    if (std::string error = DataFolder::Ensure(); !error.empty()) return error;
    const std::filesystem::path path = Path();
    std::string text;
    if (SafeFile::Exists(path)) {
        std::string error;
        std::optional<std::string> old = SafeFile::ReadText(path, &error);
        if (!old) return error;
        text = std::move(*old);
        // A last line cut short by hand keeps its own line; the new ones start on a fresh one.
        if (!text.empty() && text.back() != '\n') text += '\n';
    }
    for (const ordered_json& object : objects) {
        text += JsonText::Dump(object);
        text += '\n';
    }
    WriteResult result = SafeFile::WriteText(path, text);
    return result ? std::string{} : result.error;
}

}  // namespace engine
