// The game's entry point: reads the command line, registers the game's scenes and runs the frame loop
// from the start scene.

#include <CLI/CLI.hpp>

#include "engine/audio/SoundBank.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/EngineSystems.h"
#include "engine/ui/UiTestScene.h"
#include "engine/services/ServiceOverrides.h"
#include "engine/services/ServicePanels.h"
#include "engine/services/ServicesSystem.h"
#include "game/flow/GameAnalytics.h"
#include "game/flow/GameFlow.h"
#include "game/flow/GameScenes.h"
#include "game/flow/ServiceAnalytics.h"

int main(int argc, char** argv) {
    engine::RunOptions options;
    CLI::App cli{"Dead Stop: a touch first-person zombie shooter"};
    engine::AddCommonOptions(cli, options);
    engine::ServiceOverrides services;
    services.AddOptions(cli);
    bool uiTest = false;
    cli.add_flag("--ui-test", uiTest, "Show a page with every interface widget instead of the game");
    std::string exportDir;
    cli.add_option("--export-sounds", exportDir, "Write the game's sound set as WAV files to DIR and exit");
    CLI11_PARSE(cli, argc, argv);
    if (!exportDir.empty()) return engine::ExportSoundSet(exportDir) ? 0 : 1;

    engine::RegisterSystems();
    RegisterGameFlow();
    ServiceAnalytics analytics;
    engine::ServicePanels panels;
    return engine::Run(options, [&] {
        if (uiTest) {
            engine::SceneManager::SetBuildList(
                {{"UiTest", [](engine::Scene&) { engine::BuildUiTestScene(); }}});
            engine::SceneManager::LoadSceneImmediate(0);
            return;
        }
        engine::ServicesSystem::Get().LoadSettings();
        if (!engine::Application::IsHeadless()) engine::ServicesSystem::Get().SetScreens(&panels);
        services.ApplyTo(engine::ServicesSystem::Get());
        GameAnalytics::SetClient(&analytics);
        RegisterGameScenes();
        engine::SceneManager::LoadSceneImmediate(GameScenes::kStartScene);
    });
}
