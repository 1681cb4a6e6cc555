/*
 * Sets up the surroundings before the engine starts and takes them down after it has stopped. The
 * previous data folder path is remembered and put back, so tests in the same process do not affect
 * each other through it.
 */
#pragma once
// A fresh engine and an empty data folder of its own for each services test.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "../core/EngineFixture.h"
#include "engine/core/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/services/ServicesSystem.h"

namespace servicestest {

class ServicesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "deadstop-services-XXXXXX").string();
        // mkdtemp overwrites the XXXXXX in the buffer with the name it chose, hence the mutable
        // string. On failure folder_ stays empty, which TearDown checks before deleting anything.
        if (::mkdtemp(pattern.data()) != nullptr) folder_ = pattern;
        previousFolder_ = engine::DataFolder::Path();
        engine::DataFolder::SetPath(folder_);
        engine::Application::Reset();
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::Reset();
        engine::DataFolder::SetPath(previousFolder_);
        // With an error_code, remove_all reports failure instead of throwing out of TearDown.
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    // Returns the live settings, so a test can change them in place.
    engine::ServiceSettings& Settings() { return engine::ServicesSystem::Get().Settings(); }
    const std::filesystem::path& Folder() const { return folder_; }

    // Yields an empty string when the file cannot be opened.
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static std::vector<std::string> Lines(const std::filesystem::path& path) {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

private:
    std::filesystem::path folder_;
    std::filesystem::path previousFolder_;
};

}  // namespace servicestest
