// The game's entry point: reads the command line, registers the game's scenes and runs the frame loop
// from the start scene.

#include <CLI/CLI.hpp>
#include <iostream>

#include "engine/audio/SoundBank.h"
#include "engine/core/Application.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/EngineSystems.h"
#include "engine/ui/UiTestScene.h"
#include "engine/services/ServiceOverrides.h"
#include "engine/services/ServicePanels.h"
#include "engine/services/ServicesSystem.h"
#include "game/combat/CombatArena.h"
#include "game/combat/CombatDemo.h"
#include "game/flow/GameAnalytics.h"
#include "game/flow/GameFlow.h"
#include "game/flow/GameScenes.h"
#include "game/flow/LoadingManager.h"
#include "game/flow/ServiceAnalytics.h"
#include "game/loop/Autoplayer.h"
#include "game/loop/GameLoopScenes.h"
#include "game/loop/RunReport.h"
#include "game/services/AdRewardsPage.h"
#include "game/services/GameServices.h"
#include "ViewLevel.h"

int main(int argc, char** argv) {
    engine::RunOptions options;
    CLI::App cli{"Dead Stop: a touch first-person zombie shooter"};
    engine::AddCommonOptions(cli, options);
    // Only collects what the command line says at this point. The values reach the services in the
    // start callback below, after the stored settings are loaded.
    engine::ServiceOverrides services;
    services.AddOptions(cli);
    cli.add_flag("--gles", options.gles, "Render through an OpenGL ES 3.0 context, as a phone does");
    bool uiTest = false;
    cli.add_flag("--ui-test", uiTest, "Show a page with every interface widget instead of the game");
    bool combatTest = false;
    cli.add_flag(
        "--combat-test", combatTest,
        "Show a yard where the game fights by itself: barrels, a grenade, zombies that fall as rag dolls");
    bool adsTest = false;
    cli.add_flag("--ads-test", adsTest,
                 "Show a page with every reward button of the game and the advertisement each one plays");
    std::string exportDir;
    // An empty string means "not given" in the test after parsing, so the validator refuses an
    // explicit empty text instead of letting it start the game.
    cli.add_option("--export-sounds", exportDir, "Write the game's sound set as WAV files to DIR and exit")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return text.empty() ? "expected the name of a folder; got an empty text" : "";
            },
            "DIR"));
    ViewLevelOptions viewLevel;
    viewLevel.AddOptions(cli);
    std::string skill = "medium";
    // The dependency is looked up by name, and CLI11 throws when no such option exists, so
    // AddCommonOptions has to run before this.
    cli.add_option("--skill", skill, "How well --autoplay plays: low (dies now and then), medium, high")
        ->check(CLI::IsMember({"low", "medium", "high"}))
        ->needs(cli.get_option("--autoplay"));
    std::string report;
    cli.add_option("--report", report, "Write one JSON line per level played and a summary to FILE")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return text.empty() ? "expected a file name; got an empty text" : "";
            },
            "FILE"));
    bool holdLoading = false;
    cli.add_flag("--hold-loading", holdLoading,
                 "Stay on the loading scene without loading a level (with --reachability none, its "
                 "connection-lost panel shows after 5 seconds)");
    int level = -1;
    engine::AddWholeNumberOption(cli, "--level", level, GameScenes::kFirstLevel, GameScenes::LastLevel(),
                                 "Start at the level of build index N instead of the stored one");
    // A negative result means carry on; zero or more is the exit code to leave with, so code 0
    // also ends the program here.
    if (const int code = engine::ParseCommandLine(cli, argc, argv); code >= 0) return code;
    // The export ends the program before any system or scene is registered.
    if (!exportDir.empty()) return engine::ExportSoundSet(exportDir) ? 0 : 1;
    // Asks whether the option was given and not what it holds, so the -1 above never replaces the
    // stored level.
    if (cli.count("--level") != 0) LoadingManager::startLevelOverride = level;
    LoadingManager::holdForLook = holdLoading;

    engine::RegisterSystems();
    RegisterGameFlow();
    // The dereference relies on the check on --skill having let through only low, medium or high.
    // Without a seed the autoplayer gets 0.
    if (options.autoplay) Autoplayer::Register(*AutoplaySkill::Named(skill), options.seed.value_or(0));
    // An empty name skips registration altogether. A report that can't be registered ends the
    // program with 2 before the loop starts, so no run is played without its report.
    if (std::string error; !report.empty() && !RunReport::Register(report, error)) {
        std::cerr << "--report: can't write " << report << ": " << error << "\n";
        return 2;
    }
    // Both objects are handed out by address inside the callback, so they are declared out here,
    // where they live until Run has returned. Moved into the callback, they would die as soon as
    // it ended.
    ServiceAnalytics analytics;
    engine::ServicePanels panels;
    // Picks the first scene. The tests run in order and the first match returns, so --ui-test
    // beats --combat-test, which beats --ads-test, which beats --view-level.
    return engine::Run(options, [&] {
        if (uiTest) {
            // The list holds this one page, which is why index 0 is loaded. Returning here also
            // leaves the service setup below undone.
            engine::SceneManager::SetBuildList(
                {{"UiTest", [](engine::Scene&) { engine::BuildUiTestScene(); }}});
            engine::SceneManager::LoadSceneImmediate(0);
            return;
        }
        if (combatTest) {
            engine::SceneManager::SetBuildList(
                {{"CombatTest", [](engine::Scene&) {
                      CombatArenaSettings settings;
                      settings.zombies = 5;
                      CombatArena* arena = CombatArena::Build(settings);
                      // The demo sits on the arena's own object and gets the arena pointer right
                      // after it is added.
                      arena->GetGameObject().AddComponent<CombatDemo>()->arena = arena;
                  }}});
            engine::SceneManager::LoadSceneImmediate(0);
            return;
        }
        // Stored settings come first and the command-line overrides after them; the other way
        // round, loading could undo the overrides.
        engine::ServicesSystem::Get().LoadSettings();
        if (!engine::Application::IsHeadless()) engine::ServicesSystem::Get().SetScreens(&panels);
        services.ApplyTo(engine::ServicesSystem::Get());
        // The ad manager and the other outside services join the first scene that loads and stay.
        RegisterGameServices();
        GameAnalytics::SetClient(&analytics);
        if (adsTest) {
            engine::SceneManager::SetBuildList({{"AdsTest", &AdRewardsPage::BuildScene}});
            engine::SceneManager::LoadSceneImmediate(0);
            return;
        }
        // The two test pages and the ads page have returned by now, so their one-scene lists are
        // not mixed with the game's scenes.
        RegisterGameLoopScenes();
        if (viewLevel.Requested())
            StartViewLevel(viewLevel);
        else
            engine::SceneManager::LoadSceneImmediate(GameScenes::kStartScene);
    });
}
