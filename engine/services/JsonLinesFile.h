#pragma once
// A log of JSON objects, one per line, in the data folder (analytics.jsonl, game-events.jsonl), so a
// person can read what was reported. Appending adds the new lines at the end of the file and syncs it:
// nothing already in the file is read, decoded or rewritten, so a damaged line (or bytes that are not
// text) costs only itself. A crash can leave a torn last line; Read skips it and says so, and the next
// append starts on a fresh line. At kRotateAtBytes the file becomes NAME.1 (older ones NAME.2, ...,
// the oldest of kRotatedCopies dropped), so years of play cannot fill the disk.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/JsonText.h"

namespace engine {

class JsonLinesFile {
public:
    static constexpr std::uintmax_t kRotateAtBytes = std::uintmax_t{1} << 20;
    static constexpr int kRotatedCopies = 3;

    explicit JsonLinesFile(std::string fileName) : fileName_(std::move(fileName)) {}

    // Adds one compact line per object. Empty on success, else the error text.
    std::string Append(const std::vector<ordered_json>& objects) const;

    struct Contents {
        std::vector<ordered_json> objects;
        std::vector<std::string> skipped;  // "line N: reason" for each line that is not a JSON object
        std::string error;                 // the file could not be read (empty when missing)
    };
    // The objects of the current file, oldest first.
    Contents Read() const;

    std::filesystem::path Path() const;
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};

}  // namespace engine
