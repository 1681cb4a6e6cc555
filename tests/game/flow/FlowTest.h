#pragma once
// A fresh engine, an empty data folder and a recording analytics client for each test, with the game's
// process-wide statics back at their start values.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "../../engine/core/EngineFixture.h"
#include "../../engine/io/TempFolder.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/io/FileWriter.h"
#include "engine/io/SafeFile.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameAnalytics.h"
#include "game/flow/LoadingManager.h"
#include "game/flow/RecordingAnalytics.h"
#include "game/flow/StartScene.h"

namespace flowtest {

class FlowTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileWriter::Flush();  // nothing of an earlier test may land in this one
        previousDataPath_ = engine::Application::PersistentDataPath();
        engine::Application::SetPersistentDataPath(folder.Path().string());
        GameAnalytics::SetClient(&analytics);
        StartScene::isGameStart = false;
        LoadingManager::loadSceneIndex = 1;
        engine::Screen::Reset();
    }
    void TearDown() override {
        FileHandler::Flush();
        EngineTest::TearDown();
        GameAnalytics::SetClient(nullptr);
        engine::Application::SetPersistentDataPath(previousDataPath_);
        engine::SafeFile::SetFaultForTesting(engine::WriteStage::None);
        engine::SafeFile::SetReadFaultForTesting(0);
    }

    std::filesystem::path File(std::string_view name) const { return folder / name; }
    // What is on the disk once every queued save is written.
    std::string Read(std::string_view name) const {
        FileHandler::Flush();
        return iotest::ReadBytes(File(name));
    }
    // Writes or removes behind the game's back, once every queued save is written (so none lands after).
    void Write(std::string_view name, std::string_view text) const {
        FileHandler::Flush();
        iotest::WriteBytes(File(name), text);
    }
    void Remove(std::string_view name) const {
        FileHandler::Flush();
        std::filesystem::remove(File(name));
    }
    bool Has(std::string_view name) const {
        FileHandler::Flush();
        return std::filesystem::exists(File(name));
    }

    // Steps frames until the scene of that build index is active; false if it takes more than maxFrames.
    bool StepUntilScene(int buildIndex, int maxFrames = 60) {
        for (int i = 0; i < maxFrames; ++i) {
            if (engine::SceneManager::GetActiveScene().BuildIndex() == buildIndex) return true;
            engine::Engine::Step();
        }
        return engine::SceneManager::GetActiveScene().BuildIndex() == buildIndex;
    }

    iotest::TempFolder folder;
    RecordingAnalytics analytics{folder.Path()};
    engine::LogCapture log;

private:
    std::string previousDataPath_;
};

}  // namespace flowtest
