/*
 * Offers a level number and a camera rig on the command line, then loads the chosen level and
 * installs the rig on it.
 */
#include "ViewLevel.h"

#include <CLI/CLI.hpp>

#include "demo/ViewRig.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AppRunner.h"
#include "game/flow/GameScenes.h"

void ViewLevelOptions::AddOptions(CLI::App& cli) {
    // Build indexes run on from the first level without gaps: a first level of 1 and 5 names would
    // give 1 + 5 - 1 = 5 as the highest number accepted.
    const int lastLevel = GameScenes::kFirstLevel + static_cast<int>(GameScenes::LevelNames().size()) - 1;
    CLI::Option* view =
        engine::AddWholeNumberOption(cli, "--view-level", level, GameScenes::kFirstLevel, lastLevel,
                                     "Look at level N (build index) through a camera rig");
    cli.add_option("--camera", camera, "The rig for --view-level")
        ->check(CLI::IsMember({"topdown", "freefly", "orbit"}))
        ->needs(view)
        ->capture_default_str();
}

void StartViewLevel(const ViewLevelOptions& options) {
    engine::SceneManager::LoadSceneImmediate(options.level);
    // --camera accepts only rig names, so the parse cannot fail here.
    Vardex::Demo::InstallViewRig(
        Vardex::Demo::ParseViewRig(options.camera).value_or(Vardex::Demo::ViewRig::TopDown));
}
