// The framework's demonstration level: reads the command line (the common flags, --script FILE for a
// scripted tour and --camera for a demo camera rig), registers the one sandbox scene and runs the frame
// loop. A tour prints what happens as plain lines and ends the run when it is done.

#include <CLI/CLI.hpp>
#include <iostream>
#include <optional>
#include <string>

#include "apps/vardex-sandbox/SandboxScene.h"
#include "apps/vardex-sandbox/TourScript.h"
#include "demo/ViewRig.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AppRunner.h"
#include "engine/platform/EngineSystems.h"

int main(int argc, char** argv) {
    engine::RunOptions options;
    options.title = "Vardex Sandbox";
    options.dataFolderName = "vardex-sandbox";  // never beside the game's saves
    CLI::App cli{"Vardex sandbox: a first-person level that shows every part of the action framework"};
    engine::AddCommonOptions(cli, options, false);
    std::string script;
    cli.add_option("--script", script,
                   "Walk the scripted tour in FILE and print what happens, one line per event")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                return text.empty() ? "expected a file name; got an empty text" : "";
            },
            "FILE"));
    std::string camera;
    cli.add_option("--camera", camera, "Look through a demo camera rig instead of the player's eyes")
        ->check(CLI::IsMember({"topdown", "freefly", "orbit"}));
    bool events = false;
    cli.add_flag("--events", events, "Print what happens, one line per event, also without a tour");
    if (const int code = engine::ParseCommandLine(cli, argc, argv); code >= 0) return code;

    Sandbox::SandboxOptions sandbox;
    sandbox.eventLog = events;
    if (!script.empty()) {
        std::string error;
        sandbox.tour = Sandbox::TourScript::Load(script, error);
        if (!sandbox.tour) {
            std::cerr << "--script: " << error << "\n";
            return 2;
        }
    }

    engine::RegisterSystems();
    return engine::Run(options, [&] {
        engine::SceneManager::SetBuildList(
            {{"Sandbox", [sandbox](engine::Scene& scene) { Sandbox::BuildSandbox(scene, sandbox); }}});
        engine::SceneManager::LoadSceneImmediate(0);
        if (auto rig = Vardex::Demo::ParseViewRig(camera)) Vardex::Demo::InstallViewRig(*rig);
    });
}
