#pragma once
// A log of JSON objects, one per line, in the data folder (analytics.jsonl, game-events.jsonl), so a
// person can read what was reported. Appending goes through the crash-safe writer: the file is read,
// the new lines are added and the whole text replaces the old file, so a crash leaves the old lines or
// all of the new ones, never half a line.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/JsonText.h"

namespace engine {

class JsonLinesFile {
public:
    explicit JsonLinesFile(std::string fileName) : fileName_(std::move(fileName)) {}

    // Adds one compact line per object. Empty on success, else the error text; on an error the file
    // is left as it was (a file that exists but cannot be read is never overwritten).
    std::string Append(const std::vector<ordered_json>& objects) const;

    std::filesystem::path Path() const;
    const std::string& FileName() const { return fileName_; }

private:
    std::string fileName_;
};

}  // namespace engine
