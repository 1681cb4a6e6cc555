// The game's entry point: reads the command line, registers the game's scenes and runs the frame loop
// from the start scene.

#include <CLI/CLI.hpp>

#include "engine/core/SceneManager.h"
#include "engine/platform/AppRunner.h"
#include "game/flow/GameScenes.h"

int main(int argc, char** argv) {
    engine::RunOptions options;
    CLI::App cli{"Dead Stop: a touch first-person zombie shooter"};
    engine::AddCommonOptions(cli, options);
    CLI11_PARSE(cli, argc, argv);
    return engine::Run(options, [] {
        RegisterGameScenes();
        engine::SceneManager::LoadSceneImmediate(GameScenes::kStartScene);
    });
}
