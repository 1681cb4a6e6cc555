#pragma once
// A route level built the way the game builds it, with a zombie and a gun that only count: a zombie dies
// when the test kills it and tells its stop, the gun counts its reloads. Levels are registered at build
// indices 2 and up, then the closing scene.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "FlowTest.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/io/DataFolder.h"
#include "engine/services/GameEvents.h"
#include "engine/services/ServicesSystem.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameScenes.h"
#include "game/flow/PlayerData.h"
#include "game/flow/RouteLevelBuilder.h"

namespace flowtest {

struct TestZombie : RouteZombie {
    engine::Ref<PlayerWaypoint> stop;
    void SetPlayerWaypoint(PlayerWaypoint* waypoint) override { stop = waypoint; }
    void Kill() {
        GetGameObject().SetActive(false);
        if (stop) stop->CheckIsZombieDead();
    }
    bool Awake() const { return GetGameObject().ActiveSelf(); }
};

struct TestGun : RouteGun {
    int reloads = 0;
    void Reload() override { ++reloads; }
};

class RouteTest : public FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        previousDataFolder_ = engine::DataFolder::Path();
        engine::DataFolder::SetPath(folder.Path());  // where the game events are written
        engine::Screen::SetSize(1280, 720);
        PlayerData record;
        record.gamestartCount = 1;
        ASSERT_TRUE(FileHandler::SaveToJSON(record, FileHandler::PlayerDataSaveFileName));
        ASSERT_TRUE(FileHandler::Flush());  // on the disk before a test writes the file itself
    }

    void TearDown() override {
        engine::GameEvents::Shutdown();
        engine::DataFolder::SetPath(previousDataFolder_);
        FlowTest::TearDown();
    }

    // Stops along the open south of the yard, each with `zombies[i]` zombies.
    static LevelDescription Level(const std::string& name, const std::vector<int>& zombies) {
        LevelDescription level;
        level.name = name;
        level.playerStart = {0.0f, 0.0f, -10.0f};
        const engine::Vector3 places[] = {{-5.0f, 0.0f, -7.0f}, {5.0f, 0.0f, -7.0f}, {0.0f, 0.0f, -15.0f}};
        for (size_t i = 0; i < zombies.size(); ++i) {
            LevelStop stop;
            stop.position = places[i % 3];
            stop.facing = 90.0f;
            for (int z = 0; z < zombies[i]; ++z)
                stop.zombies.push_back(stop.position + engine::Vector3(1.0f + z, 0.0f, 6.0f));
            level.stops.push_back(stop);
        }
        return level;
    }

    // The levels at build indices 2, 3, ..., then the closing scene; each level built with the counting
    // zombie and gun, the last one built kept in `level`.
    void Register(std::vector<LevelDescription> levels) {
        std::vector<engine::SceneEntry> scenes{
            {GameScenes::kStartSceneName, &GameScenes::BuildStartScene},
            {GameScenes::kLoadingSceneName, &GameScenes::BuildLoadingScene}};
        for (const LevelDescription& description : levels)
            scenes.push_back({description.name, [this, description](engine::Scene&) {
                                  zombies.clear();
                                  gun = nullptr;
                                  level = RouteLevelBuilder::Build(description, Parts());
                              }});
        scenes.push_back({GameScenes::kClosingSceneName, &GameScenes::BuildClosingScene});
        engine::SceneManager::SetBuildList(std::move(scenes));
    }
    RouteLevelParts Parts() {
        RouteLevelParts parts;
        parts.makeZombie = [this](engine::GameObject& go) -> RouteZombie* {
            auto* zombie = go.AddComponent<TestZombie>();
            zombies.push_back(zombie);
            return zombie;
        };
        parts.makeGun = [this](engine::GameObject& camera) -> RouteGun* {
            gun = camera.AddComponent<TestGun>();
            return gun.Get();
        };
        return parts;
    }
    // Opens one level of the given stops at build index 2 and lets it start.
    void Open(const std::vector<int>& zombiesPerStop) {
        Register({Level("Level1", zombiesPerStop)});
        OpenBuildIndex(GameScenes::kFirstLevel);
    }
    void OpenBuildIndex(int buildIndex) {
        engine::SceneManager::LoadSceneImmediate(buildIndex);
        engine::Engine::Step();
        ASSERT_TRUE(level.has_value());
    }
    PlayerWaypointsManager& Route() const { return *level->route; }
    PlayerWaypoint& Stop(size_t i) const { return *level->stops[i]; }
    TestZombie& Zombie(size_t stop, size_t i) const { return *Stop(stop).zombieNpcs[i].As<TestZombie>(); }

    // Steps 60 frames a second until `done`, at most `seconds`; false if it never happened.
    static bool StepUntil(const std::function<bool()>& done, float seconds = 10.0f) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            engine::Engine::Step();
        }
        return done();
    }
    // Walks to the stop ahead and waits until it is being fought.
    bool ArriveAndFight(size_t stop) {
        return StepUntil([&] { return Stop(stop).IsWaypointActive; });
    }
    void KillAll(size_t stop) {
        for (size_t i = 0; i < Stop(stop).zombieNpcs.size(); ++i) Zombie(stop, i).Kill();
    }
    size_t Count(std::string_view eventName) const {
        size_t n = 0;
        for (const RecordingAnalytics::Event& e : analytics.Events()) n += e.name == eventName ? 1 : 0;
        return n;
    }
    // The game-event lines written so far.
    std::vector<std::string> GameEventLines() {
        engine::GameEvents::Flush();
        std::vector<std::string> lines;
        std::string text = Has(engine::GameEvents::kFileName) ? Read(engine::GameEvents::kFileName) : "";
        for (size_t start = 0; start < text.size();) {
            const size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        return lines;
    }
    int32_t StoredLevel() const {
        return FileHandler::ReadFromJSON<PlayerData>(FileHandler::PlayerDataSaveFileName)->currentGameLevel;
    }

    std::optional<RouteLevel> level;
    std::vector<engine::Ref<TestZombie>> zombies;
    engine::Ref<TestGun> gun;

private:
    std::filesystem::path previousDataFolder_;
};

}  // namespace flowtest
