#pragma once
// The game's sound set: every synthesis recipe in the content folder "sounds/" rendered to a clip at
// start-up, found by name (the recipe's file name without ".json"; recipes with variants give
// "<name>_1" .. "<name>_N"). A bad recipe is skipped with an error naming its file and the key that is
// wrong; the rest of the set still loads. ExportSoundSet writes the whole set as WAV files for a person to
// listen to (`deadstop --export-sounds DIR`).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundBank {
public:
    static constexpr std::string_view kFolder = "sounds";

    // Replaces the bank's clips with the recipes of `folder` (relative to the content root). Returns the
    // number of recipes that could not be used.
    int LoadFolder(std::string_view folder = kFolder);
    // Adds the clips of one recipe; `file` names it in messages and its stem names the clips. False, with
    // an error on the console, when the recipe is bad or a clip name is already taken.
    bool LoadRecipe(const std::filesystem::path& file, std::string_view text);

    // The clip of that name, or null with a warning.
    AudioClipPtr Get(std::string_view name) const;
    bool Contains(std::string_view name) const;
    // Every clip, sorted by name.
    const std::vector<AudioClipPtr>& Clips() const { return clips_; }
    // Recipes the last LoadFolder could not use.
    int Failures() const { return failures_; }

    // The game's bank, loaded from the content folder the first time it is asked for.
    static SoundBank& Main();

private:
    std::vector<AudioClipPtr>::const_iterator Find(std::string_view name) const;

    std::vector<AudioClipPtr> clips_;
    int failures_ = 0;
};

// Writes every clip of SoundBank::Main() to `folder` (made if missing) as "<name>.wav". False, with the
// reason on the console, when the folder cannot be made, a file cannot be written, or a recipe was bad.
bool ExportSoundSet(const std::filesystem::path& folder);

}  // namespace engine
