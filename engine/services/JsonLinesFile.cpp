/*
 * Appends JSON objects to a text file, one per line, and reads them back. Append builds the whole
 * batch as one text, moves a full file aside first, and reports failure as a non-empty string.
 * Read walks the current file only, not the rotated copies, and sorts each line into parsed
 * objects or skipped reasons.
 */
#include "engine/services/JsonLinesFile.h"

#include <string_view>
#include <system_error>

#include "engine/io/DataFolder.h"
#include "engine/io/SafeFile.h"

namespace engine {

std::filesystem::path JsonLinesFile::Path() const {
    return DataFolder::File(fileName_);
}

std::string JsonLinesFile::Append(const std::vector<ordered_json>& objects) const {
    // An empty batch succeeds without creating the folder or the file.
    if (objects.empty()) return {};
    if (std::string error = DataFolder::Ensure(); !error.empty()) return error;
    const std::filesystem::path path = Path();
    std::string text;
    for (const ordered_json& object : objects) {
        text += JsonText::Dump(object);
        text += '\n';
    }
    std::error_code ec;
    // A missing file counts as 0 bytes.
    const std::uintmax_t size =
        std::filesystem::is_regular_file(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    // Checked before writing, so a batch is never split: 1,048,000 bytes plus a batch of 1,000
    // passes 1,048,576 and rotates first. An empty or missing file is not rotated, even for a
    // batch above the limit.
    if (!ec && size > 0 && size + text.size() > kRotateAtBytes) {
        std::string error;
        if (!SafeFile::Rotate(path, path, 1, kRotatedCopies, &error)) return error;
    }
    WriteResult result = SafeFile::AppendLines(path, text);
    return result ? std::string{} : result.error;
}

JsonLinesFile::Contents JsonLinesFile::Read() const {
    Contents contents;
    // Bytes as they are: a stray byte-order mark must not turn the other lines into something else.
    ReadResult read = SafeFile::ReadBytes(Path(), kRotateAtBytes * 2);
    if (!read.text) {
        // A missing file is an empty log, not an error.
        if (read.failure != ReadFailure::Missing) contents.error = std::move(read.error);
        return contents;
    }
    // A view into read, which must stay alive until the loop is done.
    const std::string_view text = *read.text;
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++number;
        const std::string_view line = text.substr(start, end - start);
        // For a last line without a newline this lands beyond the end and stops the loop.
        start = end + 1;
        if (line.empty()) continue;
        std::string error;
        std::optional<ordered_json> object = JsonText::Parse(line, &error);
        if (object && object->is_object()) {
            contents.objects.push_back(std::move(*object));
        } else {
            contents.skipped.push_back("line " + std::to_string(number) + ": " +
                                       (object ? std::string("not a JSON object") : error));
        }
    }
    return contents;
}

}  // namespace engine
