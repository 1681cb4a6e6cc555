// A whole level played headless by the built-in player (high skill), from the start tap to the end
// panel, with every system of the game in the frame: the cost of each frame, as the median and the 99th
// percentile against the goals (median under 1 ms, 99th percentile under 4 ms on one core).
//
//   bench_game_loop [build index of the level, default 2] [repetitions, default 3]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "RatioReporter.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/SceneManager.h"
#include "engine/io/DataFolder.h"
#include "engine/platform/EngineSystems.h"
#include "engine/services/ServicesSystem.h"
#include "game/flow/FileHandler.h"
#include "game/flow/GameFlow.h"
#include "game/flow/GameScenes.h"
#include "game/flow/PlayerWaypointsManager.h"
#include "game/loop/Autoplayer.h"
#include "game/loop/GameLoopScenes.h"
#include "game/services/GameServices.h"

namespace {

constexpr int kMostFrames = 60 * 60 * 10;  // ten minutes of frames: a level that does not end is reported

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    const auto at = static_cast<size_t>(share * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

// Frame costs in milliseconds of one play of the level, from the start tap to the level's end.
std::vector<double> PlayLevel(int buildIndex, const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    engine::Application::SetPersistentDataPath(data.string());
    engine::Engine::Initialize();
    engine::Application::SetHeadless(true);
    engine::Screen::SetSize(1280, 720);
    engine::ServicesSystem::Get().LoadSettings();
    GameLoopScenes::Register();
    engine::SceneManager::LoadSceneImmediate(buildIndex);

    const engine::Ref<PlayerWaypointsManager> route = engine::FindFirstObjectByType<PlayerWaypointsManager>();
    bool ended = false;
    engine::EventToken token = PlayerWaypointsManager::onGameLevelEnd.Subscribe([&] { ended = true; });
    std::vector<double> costs;
    costs.reserve(kMostFrames);
    for (int frame = 0; frame < kMostFrames && !ended && route; ++frame) {
        const auto before = std::chrono::steady_clock::now();
        engine::Engine::Step(1.0f / 60.0f);
        const auto after = std::chrono::steady_clock::now();
        if (route && route->GameStarted)
            costs.push_back(std::chrono::duration<double, std::milli>(after - before).count());
    }
    PlayerWaypointsManager::onGameLevelEnd.Unsubscribe(token);
    if (!ended) std::printf("the level did not end within %d frames\n", kMostFrames);
    FileHandler::Flush();
    engine::Engine::Shutdown();
    return costs;
}

}  // namespace

int main(int argc, char** argv) {
    const int level = argc > 1 ? std::atoi(argv[1]) : GameScenes::kFirstLevel;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    engine::RegisterSystems();
    RegisterGameFlow();
    RegisterGameServices();
    Autoplayer::Register(AutoplaySkill::High(), 1);
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("deadstop-bench-loop-" + std::to_string(::getpid()));

    std::vector<double> medians, tails;
    for (int run = 0; run < repetitions; ++run) {
        const std::vector<double> costs = PlayLevel(level, data);
        medians.push_back(Percentile(costs, 0.5));
        tails.push_back(Percentile(costs, 0.99));
        std::printf(
            "run %d: level of build index %d, %zu frames, median %.3f ms, 99th percentile %.3f ms, "
            "slowest %.3f ms\n",
            run + 1, level, costs.size(), medians.back(), tails.back(),
            costs.empty() ? 0.0 : *std::max_element(costs.begin(), costs.end()));
    }
    std::filesystem::remove_all(data);
    const double median = Percentile(medians, 0.5), tail = Percentile(tails, 0.5);
    char text[160];
    std::snprintf(text, sizeof text, "frame cost of a level played by the built-in player: median %.3f ms",
                  median);
    bench::PrintGoal(text, "1 ms", median < 1.0);
    std::snprintf(text, sizeof text,
                  "frame cost of a level played by the built-in player: 99th percentile %.3f ms", tail);
    bench::PrintGoal(text, "4 ms", tail < 4.0);
    return 0;
}
