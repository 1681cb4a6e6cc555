/*
 * Turns file names into paths in the data folder and passes reads and saves through the background
 * writer. ReadStoredText sorts each read into usable text, no record, held or set aside, and the
 * held paths it collects are what WriteFile checks before it queues a save. Saves finish after
 * WriteFile has returned, so their errors are collected by a later WriteFile or by Flush.
 */
#include "game/flow/FileHandler.h"

#include <filesystem>
#include <set>

#include "engine/core/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileWriter.h"
#include "engine/io/SafeFile.h"

namespace {

// Files that could not be read this run for a reason of the system: they may hold the player's progress,
// so nothing is written over them until a read succeeds.
std::set<std::string>& HeldFiles() {
    // Keyed by the exact path text, so reads and saves must spell a path alike, as GetPath does.
    static std::set<std::string> held;
    return held;
}

}  // namespace

std::string FileHandler::GetPath(std::string_view filename) {
    const std::string& folder = engine::Application::PersistentDataPath();
    // Unset only when nothing chose the folder yet: never fall back to the file system root.
    std::string path = folder.empty() ? engine::DataFolder::Path().string() : folder;
    path += '/';
    path += filename;
    return path;
}

bool FileHandler::Exists(std::string_view filename) {
    const std::string path = GetPath(filename);
    // A save still queued counts as existing, although its file may not be on the disk yet.
    return engine::FileWriter::Pending(path) || engine::SafeFile::Exists(path);
}

std::optional<std::string> FileHandler::ReadFile(const std::string& path, std::string* error) {
    engine::ReadResult result = engine::FileWriter::Read(path, engine::SafeFile::kDataFileLimit);
    if (result.failure == engine::ReadFailure::Missing) return std::string();
    if (!result.text && error != nullptr) *error = std::move(result.error);
    return std::move(result.text);
}

bool FileHandler::WriteFile(const std::string& path, std::string_view content) {
    // These errors come from earlier saves, so they are logged without changing this call's
    // result.
    ReportWriteErrors(engine::FileWriter::TakeErrors());
    if (HeldFiles().contains(path)) {
        engine::Debug::LogError("Did not save " + path +
                                ": it could not be read this run, and saving would replace what it holds");
        return false;
    }
    engine::FileWriter::Save(path, std::string(content));
    return true;
}

bool FileHandler::Flush() {
    return ReportWriteErrors(engine::FileWriter::Flush());
}

bool FileHandler::ReportWriteErrors(const std::vector<std::string>& errors) {
    for (const std::string& error : errors) engine::Debug::LogError("Could not save " + error);
    return errors.empty();
}

std::optional<std::string> FileHandler::ReadStoredText(const std::string& path) {
    engine::ReadResult result = engine::FileWriter::Read(path, engine::SafeFile::kDataFileLimit);
    switch (result.failure) {
        case engine::ReadFailure::None:
            // A successful read lifts the hold, and later saves of this path are queued again.
            HeldFiles().erase(path);
            break;
        case engine::ReadFailure::Missing:
            // With no file there, a save has nothing to overwrite, so the hold ends too.
            HeldFiles().erase(path);
            return std::nullopt;
        case engine::ReadFailure::Unreadable:
            // insert reports true only for a path not yet held, so repeated failures log one line
            // until a read lifts the hold.
            if (HeldFiles().insert(path).second) {
                engine::Debug::LogError("Could not read " + path + " (" + result.error +
                                        "); left it as it is, went on without it and will not save over it");
            }
            return std::nullopt;
        // Neither case is held: the file is moved aside and later saves are not refused.
        case engine::ReadFailure::NotAFile:
        case engine::ReadFailure::TooLarge:
            SetAside(path, result.error);
            return std::nullopt;
    }
    // The match is exact: "{}" means no record, while "{ }" with a space goes on to the parser.
    if (result.text->empty() || *result.text == "{}") return std::nullopt;
    return std::move(result.text);
}

void FileHandler::SetAside(const std::string& path, std::string_view reason) {
    std::string line = "Could not read " + path + " (" + std::string(reason) + "); ";
    std::string asideError;
    std::filesystem::path dropped;
    if (const auto aside = engine::SafeFile::SetAside(path, &asideError, &dropped)) {
        line += "kept it as " + aside->string() + " and went on without it";
    } else {
        line += "could not set it aside either (" + asideError + "); went on without it";
    }
    engine::Debug::LogError(line);
    if (!dropped.empty()) {
        engine::Debug::LogWarning("Removed the oldest set-aside copy " + dropped.string() + " (" +
                                  std::to_string(engine::SafeFile::kSetAsideCopies) + " are kept)");
    }
}
