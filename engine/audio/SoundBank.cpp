/*
 * Renders sound recipes into clips and keeps them in one vector sorted by name, which lookups
 * search by bisection. A folder load reads the files one by one and hands each text to LoadRecipe,
 * which parses it, checks the clip names, synthesises the variants and inserts them in order. A
 * recipe that fails is logged and counted, and loading goes on with the next. The shared bank
 * fills itself on first use, and the export walks its clips to write WAV files.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <system_error>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Debug.h"
#include "engine/io/Resources.h"

namespace engine {

int SoundBank::LoadFolder(std::string_view folder) {
    clips_.clear();
    failures_ = 0;
    std::string error;
    const std::vector<std::string> files = Resources::List(folder, ".json", &error);
    if (!error.empty()) {
        Debug::LogError("Can't read the sound recipes: " + error);
        // The old clips are already gone here, so an unreadable folder leaves an empty bank and a
        // result of 1.
        return ++failures_;
    }
    for (const std::string& relative : files) {
        std::string why;
        const std::optional<std::filesystem::path> path = Resources::Resolve(relative, &why);
        // Reading is tried only when the path resolved; either step leaves its reason in why.
        std::optional<std::string> text = path ? Resources::ReadText(relative, &why) : std::nullopt;
        if (!text) {
            Debug::LogError("Skipped the sound recipe " + relative + ": " + why);
            ++failures_;
            continue;
        }
        if (!LoadRecipe(*path, *text)) ++failures_;
    }
    return failures_;
}

bool SoundBank::LoadRecipe(const std::filesystem::path& file, std::string_view text) {
    const std::string name = file.stem().string();
    auto reject = [&](const std::string& why) {
        Debug::LogError("Skipped the sound recipe " + file.string() + ": " + why);
        return false;
    };
    if (name.empty()) return reject("the file has no name");
    std::string error;
    std::vector<std::string> warnings;
    const std::optional<SoundRecipe> recipe = SoundRecipe::Parse(text, &error, &warnings);
    if (!recipe) return reject(error);
    for (const std::string& warning : warnings)
        Debug::LogWarning("Sound recipe " + file.string() + ": " + warning);

    std::vector<std::string> names;
    // A single variant keeps the bare name; "step" with three variants becomes step_1, step_2 and
    // step_3.
    if (recipe->variants == 1) {
        names.push_back(name);
    } else {
        for (int i = 1; i <= recipe->variants; ++i) names.push_back(name + "_" + std::to_string(i));
    }
    // Checked before anything is rendered, so a name clash adds none of the recipe's clips. A
    // recipe "step" with variants clashes with a loaded "step_1".
    for (const std::string& n : names)
        if (Contains(n)) return reject("the sound name " + n + " is already taken");

    // A seed of 0 counts as not given, and the name supplies one instead. Variant i then adds i
    // times 7919: seed 100 gives 100, 8019 and 15938. The unsigned sum may wrap without harm.
    const uint32_t seed = recipe->seed != 0 ? recipe->seed : SoundSynth::SeedFor(name);
    for (size_t i = 0; i < names.size(); ++i) {
        AudioClipPtr clip =
            AudioClip::Create(names[i], 1, recipe->sampleRate,
                              SoundSynth::Render(*recipe, seed + static_cast<uint32_t>(i) * 7919u));
        if (!clip) return reject("the sound could not be made");
        // Inserting at the upper bound keeps the vector sorted, which Find depends on.
        clips_.insert(
            std::upper_bound(clips_.begin(), clips_.end(), names[i],
                             [](const std::string& n, const AudioClipPtr& c) { return n < c->Name(); }),
            std::move(clip));
    }
    return true;
}

std::vector<AudioClipPtr>::const_iterator SoundBank::Find(std::string_view name) const {
    auto it = std::lower_bound(clips_.begin(), clips_.end(), name,
                               [](const AudioClipPtr& c, std::string_view n) { return c->Name() < n; });
    // The lower bound is only the first name not before the wanted one: looking for "hit" among
    // "boom" and "jump" lands on "jump", so the name is compared again.
    return it != clips_.end() && (*it)->Name() == name ? it : clips_.end();
}

bool SoundBank::Contains(std::string_view name) const {
    return Find(name) != clips_.end();
}

AudioClipPtr SoundBank::Get(std::string_view name) const {
    auto it = Find(name);
    if (it == clips_.end()) {
        Debug::LogWarning("No sound named " + std::string(name));
        return nullptr;
    }
    return *it;
}

SoundBank& SoundBank::Main() {
    static SoundBank bank;
    static bool loaded = false;
    if (!loaded) {
        // Set before loading, so a load with failures is not tried again on the next call.
        loaded = true;
        bank.LoadFolder();
    }
    return bank;
}

bool ExportSoundSet(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Debug::LogError("Can't make the folder " + folder.string() + ": " + ec.message());
        return false;
    }
    const SoundBank& bank = SoundBank::Main();
    if (bank.Clips().empty()) {
        Debug::LogError("No sounds to export: there are no usable recipes in " +
                        (Resources::Root() / SoundBank::kFolder).string());
        return false;
    }
    // A recipe that failed to load makes the result false even when every file is written.
    bool ok = bank.Failures() == 0;
    int written = 0;
    for (const AudioClipPtr& clip : bank.Clips()) {
        const std::filesystem::path path = folder / (clip->Name() + ".wav");
        if (WriteResult result = clip->SaveWav(path); !result) {
            Debug::LogError("Can't write the sound " + path.string() + ": " + result.error);
            // One failed file does not stop the others from being written.
            ok = false;
        } else {
            ++written;
        }
    }
    Debug::Log("Wrote " + std::to_string(written) + " sounds to " + folder.string());
    return ok;
}

}  // namespace engine
