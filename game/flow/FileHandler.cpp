#include "game/flow/FileHandler.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/io/SafeFile.h"

std::string FileHandler::GetPath(std::string_view filename) {
    const std::string& folder = engine::Application::PersistentDataPath();
    // Unset only when nothing chose the folder yet: never fall back to the file system root.
    std::string path = folder.empty() ? engine::DataFolder::Path().string() : folder;
    path += '/';
    path += filename;
    return path;
}

bool FileHandler::Exists(std::string_view filename) {
    return engine::SafeFile::Exists(GetPath(filename));
}

std::optional<std::string> FileHandler::ReadFile(const std::string& path, std::string* error) {
    if (!engine::SafeFile::Exists(path)) return std::string();
    return engine::SafeFile::ReadText(path, error);
}

bool FileHandler::WriteFile(const std::string& path, std::string_view content) {
    const engine::WriteResult result = engine::SafeFile::WriteText(path, content);
    if (!result) engine::Debug::LogError("Could not save " + path + ": " + result.error);
    return result.ok;
}

std::optional<std::string> FileHandler::ReadStoredText(const std::string& path) {
    std::string error;
    std::optional<std::string> text = ReadFile(path, &error);
    if (!text) {
        SetAside(path, error);
        return std::nullopt;
    }
    if (text->empty() || *text == "{}") return std::nullopt;
    return text;
}

void FileHandler::SetAside(const std::string& path, std::string_view reason) {
    std::string line = "Could not read " + path + " (" + std::string(reason) + "); ";
    std::string asideError;
    if (const auto aside = engine::SafeFile::SetAside(path, &asideError)) {
        line += "kept it as " + aside->string() + " and went on without it";
    } else {
        line += "could not set it aside either (" + asideError + "); went on without it";
    }
    engine::Debug::LogError(line);
}
