#pragma once
// Saves that cost the caller no disk time. A crash-safe write (SafeFile::WriteText: temporary file, sync,
// rename, folder sync) takes milliseconds; Save hands the text to one background thread and returns at
// once. Each file has a queue of one: a newer Save of the same file before the thread got to it replaces
// the waiting text, so only the newest content is written. Read goes through the same queue, so a caller
// always sees the newest content (waiting or being written), else the file; "the file is the truth" holds
// for every reader.
//
// Flush waits until every queued text is on the disk (or its write failed): the program calls it when it
// quits, goes to the background and changes scene. A text whose write failed is not retried; the file
// keeps its previous content (SafeFile's promise) and the failure text comes back from Flush or
// TakeErrors for the caller to log. After fork(), the child starts with an empty queue and its own thread.
//
//   engine::FileWriter::Save(folder / "PlayerData.json", text);   // returns in microseconds
//   engine::ReadResult now = engine::FileWriter::Read(folder / "PlayerData.json");
//   for (const std::string& error : engine::FileWriter::Flush()) log(error);

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/io/SafeFile.h"

namespace engine {

class FileWriter {
public:
    // Queues `text` to replace `path` (whose folder must exist by the time it is written).
    static void Save(const std::filesystem::path& path, std::string text);

    // The newest content of `path`: the text waiting or being written for it, else the file itself
    // (SafeFile::Read with that limit).
    static ReadResult Read(const std::filesystem::path& path,
                           std::size_t maxBytes = SafeFile::kDataFileLimit);

    // Whether a text for `path` is waiting or being written.
    static bool Pending(const std::filesystem::path& path);

    // Waits until nothing is waiting or being written. Returns the failures since the last Flush or
    // TakeErrors, one text each, naming the file first ("/d/a.json: could not sync ...: No space left
    // on device").
    static std::vector<std::string> Flush();

    // The failures so far, without waiting.
    static std::vector<std::string> TakeErrors();
};

}  // namespace engine
